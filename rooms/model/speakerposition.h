#pragma once

#include <cstdint>

#include "core/attributes/attributes.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"

class SpeakerComponent;
class SpeakerNetworkItem;

/// One speaker's place in a group: the speaker's device identifier, the
/// top-left corner of its item in the room view, the live speaker while it
/// is online, and a stored snapshot of its settings that keeps its state
/// while it is absent.
///
/// Owns one reference to the live speaker's network item (null while the
/// speaker is absent) and its stored settings. GUI thread only.
class SpeakerPosition : public Object {
  DECLARE_CLASS(SpeakerPosition, Object)
 public:
  /// Empty id, location 0,0, no speaker, empty stored settings (the class
  /// factory).
  SpeakerPosition();
  /// The same id and location, the same live speaker (retained) and a deep
  /// copy of the stored settings.
  SpeakerPosition(const SpeakerPosition& other);
  /// Drops what it left waiting for its speaker's state.
  ~SpeakerPosition() override;

  const String& getSpeakerID() const { return speakerID_; }
  void setSpeakerID(const String& id) { speakerID_ = id; }
  int32_t getLocationX() const { return locationX_; }
  int32_t getLocationY() const { return locationY_; }
  void setLocation(int32_t x, int32_t y) {
    locationX_ = x;
    locationY_ = y;
  }

  /// The live speaker's network item (lent), or null while it is absent.
  SpeakerNetworkItem* getSpeaker() const { return speaker_.get(); }
  /// The live speaker's component (lent), or null.
  SpeakerComponent* getSpeakerComponent() const;
  /// The stored settings snapshot (lent), to change: made the position's
  /// own first when a saved or loaded document shares it, so a change never
  /// reaches a document. Valid until the next save or load of the position.
  Attributes& getStoredSettings();
  /// The stored settings snapshot (lent, read only; it may be shared with a
  /// document the position was saved into or loaded from).
  const Attributes& getStoredSettings() const { return *stored_; }

  /// Makes item (retained; null: absent) the live speaker. A leaving live
  /// speaker's current settings become the stored ones first, when its
  /// tree holds the device's state (else the stored ones stay). A new item
  /// gives the position its identifier; with apply, its "solo" is enabled
  /// and the stored settings (unless there are none: an empty snapshot
  /// would reset the speaker) are applied to its component once its tree
  /// holds the device's state: at once when it does, else when it arrives
  /// (SpeakerRootComponent::whenStateApplied). A leaving speaker's waiting
  /// apply is dropped.
  void setSpeaker(SpeakerNetworkItem* item, bool apply);

  /// "speakerID", "locationX", "locationY" and "speaker" (the live
  /// speaker's current settings when its tree holds the device's state,
  /// else the stored copy).
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The same keys; a missing "speaker" keeps the stored settings. Never
  /// attaches a speaker. Always true.
  [[nodiscard]] bool load(const Storage& storage) override;

 private:
  /// The live speaker's component when its tree holds the device's state
  /// (lent), else null.
  SpeakerComponent* getSpeakerState() const;

  String speakerID_;
  int32_t locationX_ = 0;
  int32_t locationY_ = 0;
  ObjectReference<SpeakerNetworkItem> speaker_;
  ObjectReference<Attributes> stored_;
};
