#pragma once

#include "core/object/object.h"
#include "remote/components/istoragefilter.h"

/// Decides what a preset file holds of a speaker or of a room's group
/// settings: everything storable except the output section (and all below
/// it), the amplifier levels and contours (any parameter name containing
/// "amplevel" or "contour"), the link id "ctrl_id" and the output-channel
/// link switches (names beginning "linkCh", which change the output section
/// when they turn on). The same answers
/// for save and load, so loading a preset never touches what it left out.
///
/// Owns nothing. Any thread.
class PresetContentFilter : public Object, public IStorageFilter {
  DECLARE_CLASS(PresetContentFilter, Object)
 public:
  PresetContentFilter() = default;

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
