#pragma once

#include "core/object/objectreference.h"
#include "program/forms/paramcontrolview.h"

class SpeakerRoom;

/// The "Name" row of the group settings: the group's name, which is its
/// room's title, shown as a settings row; a press asks the new name in a
/// text entry and renames the room (the group's name follows). Cancel or
/// an empty name change nothing. Its tooltip says the name is typed here.
///
/// Holds one reference to the room and, as ParamControlView, to the shown
/// parameter. GUI thread only.
class GroupNameControl : public ParamControlView {
  DECLARE_CLASS(GroupNameControl, ParamControlView)
 public:
  GroupNameControl();
  /// The row in bounds showing name (retained) under title, for room
  /// (retained; null: the row only shows the name).
  GroupNameControl(const Rect& bounds, IParameter* name, const std::string& title, SpeakerRoom* room);
  GroupNameControl(const GroupNameControl& other);
  ~GroupNameControl() override;

  /// Asks and renames (see the class comment); false when nothing changed.
  bool rename();
  /// "Name (editable): ..." and how it is changed; as a plain text row's
  /// without a room to rename.
  std::string tooltipText() const override;
  /// A press anywhere on the row: rename. True.
  bool onMouseDown(const MouseEvent& event) override;

 private:
  ObjectReference<SpeakerRoom> room_;
};
