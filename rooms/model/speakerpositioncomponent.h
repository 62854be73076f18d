#pragma once

#include "core/object/objectreference.h"
#include "params/components/component.h"

class SpeakerPosition;

/// What a speaker item of the room canvas binds to, made for one position:
/// "Speaker" resolves to the live speaker's network item, or to a stand-by
/// component with a close button ("removeFromRoom", tag 101) while the
/// speaker is absent; the property "speakerNotFound"; the parameter
/// "hilite" (tag 100), the live speaker's selection, reading "hilite" or
/// "normal".
///
/// Owns one reference to its position and its stand-by component. The
/// speaker network manager and the close parameter are observed while the
/// component lives. GUI thread only.
class SpeakerPositionComponent : public Component {
  DECLARE_CLASS_ABSTRACT(SpeakerPositionComponent, Component)
 public:
  enum Tags : int32_t { kHilite = 100, kRemoveFromRoom = 101 };

  /// For position (retained; not null). "hilite" stands for the selection
  /// of the speaker that is live now; a speaker that comes later is seen by
  /// the next component made for the position.
  explicit SpeakerPositionComponent(SpeakerPosition* position);
  ~SpeakerPositionComponent() override;

  SpeakerPosition* getPosition() const { return position_.get(); }
  /// The stand-by component (lent).
  Component* getStandBy() const { return standBy_.get(); }

  /// "Speaker": the live speaker's network item, else the stand-by
  /// component; other names as Component.
  ObjectNode* findChild(const String& name) const override;
  /// "speakerNotFound": true while the position has no live speaker.
  bool getProperty(Variant& value, const CString& name) override;
  /// The stand-by close button removes the position's speaker from the
  /// venue.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  ObjectReference<SpeakerPosition> position_;
  ObjectReference<Component> standBy_;
  IParameter* closeParam_ = nullptr;  // lent: the stand-by's, observed
  bool observingManager_ = false;
};
