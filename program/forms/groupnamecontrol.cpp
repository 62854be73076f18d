/*
 * Turns a press on the name row into a question for a new name and hands the answer to
 * SpeakerRoomEditor. The parameter is only shown here and is not written directly.
 */
#include "program/forms/groupnamecontrol.h"

#include "core/text/string.h"
#include "params/parameters/iparameter.h"
#include "program/forms/nameentry.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"

DEFINE_CLASS(GroupNameControl, ParamControlView, "GroupNameControl");

GroupNameControl::GroupNameControl() = default;

GroupNameControl::GroupNameControl(const Rect& bounds, IParameter* name, const std::string& title, SpeakerRoom* room)
    : ParamControlView(bounds, name, title), room_(room) {}

GroupNameControl::GroupNameControl(const GroupNameControl& other) : ParamControlView(other) {}

GroupNameControl::~GroupNameControl() = default;

bool GroupNameControl::rename() {
  if (!room_) return false;
  String typed;
  // The room's present title is passed to the entry, and typed is used only when the entry answers
  // true. A refusal by the editor also ends in false, without a repaint.
  if (!NameEntry::ask(u"Rename Group", u"New name of the group:", room_->getTitle(), typed)) return false;
  if (!SpeakerRoomEditor(room_.get()).rename(typed)) return false;
  invalidate();
  return true;
}

std::string GroupNameControl::tooltipText() const {
  if (!room_ || !getParameter()) return ParamControlView::tooltipText();
  return getTitle() + " (editable): click to type the group's new name";
}

bool GroupNameControl::onMouseDown(const MouseEvent& event) {
  (void)event;
  (void)rename();
  // The press counts as handled even when the entry was cancelled or there is no room.
  return true;
}
