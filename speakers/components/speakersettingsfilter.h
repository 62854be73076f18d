#pragma once

#include "core/object/object.h"
#include "remote/components/istoragefilter.h"

/// Decides which parts of a speaker's tree make up its settings snapshot:
/// the user's settings, without what belongs to the one device (its name,
/// its link id, its amplifier levels and channel links), the output
/// channels, the developer blocks and the firmware update.
///
/// Owns nothing; the same answers for load and save. Any thread.
class SpeakerSettingsFilter : public Object, public IStorageFilter {
  DECLARE_CLASS(SpeakerSettingsFilter, Object)
 public:
  SpeakerSettingsFilter() = default;

  /// IStorageFilter (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// kind "Component" or "Parameter" and the object's name (byte-exact,
  /// case-sensitive); false for any other kind and for null texts.
  static bool accept(const char* kind, const char* name);

  // IStorageFilter
  bool acceptLoad(const char* kind, const char* name, IUnknown*) override { return accept(kind, name); }
  bool acceptSave(const char* kind, const char* name, IUnknown*) override { return accept(kind, name); }
};
