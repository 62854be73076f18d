/*
 * Ties the inspector to the group settings of one room: setInspectedRoom stores the room, and both
 * getInspectedComponent and the "focusItem" node look the settings up in it on each call.
 */
#include "rooms/inspectors/groupinspector.h"

#include "params/components/runtimeenvironment.h"
#include "rooms/model/speakerroom.h"
#include "speakers/groups/groupsettingscomponent.h"

DEFINE_CLASS_ABSTRACT(GroupInspector, Inspector, "GroupInspector");

GroupInspector::GroupInspector() : Inspector(String(kName), String("group"), String("Speaker Group")) {}

GroupInspector::~GroupInspector() {}

void GroupInspector::setInspectedRoom(SpeakerRoom* room) { room_.assign(room); }

SpeakerComponent* GroupInspector::getInspectedComponent() const { return room_ ? room_->getGroupSettings() : nullptr; }

tresult GroupInspector::terminate() {
  room_ = nullptr;
  return Inspector::terminate();
}

ObjectNode* GroupInspector::findChild(const String& name) const {
  // Without a room the answer is null at once; the base class is not asked.
  if (name.compare(String("focusItem")) == 0) return room_ ? room_->getGroupSettings() : nullptr;
  return Inspector::findChild(name);
}
