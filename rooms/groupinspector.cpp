#include "rooms/groupinspector.h"

#include "params/components/runtimeenvironment.h"
#include "rooms/speakerroom.h"
#include "speakers/groups/groupsettingscomponent.h"

DEFINE_CLASS_ABSTRACT(GroupInspector, Inspector, "GroupInspector");

namespace {

GroupInspector* gInstance = nullptr;  // lent: the runtime root holds it

}  // namespace

GroupInspector* GroupInspector::instance() {
  if (!gInstance) {
    auto made = makeObject<GroupInspector>();
    gInstance = made.get();
    // The root holds it from now on (a root that cannot take it leaves it
    // alive for the process rather than dangling).
    (void)RuntimeEnvironment::instance().addChild(made.get());
    (void)made.detach();
  }
  return gInstance;
}

GroupInspector* GroupInspector::peekInstance() { return gInstance; }

GroupInspector::GroupInspector() : Inspector(String(kName), String("group"), String("Speaker Group")) {}

GroupInspector::~GroupInspector() {
  if (gInstance == this) gInstance = nullptr;
}

void GroupInspector::setInspectedRoom(SpeakerRoom* room) { room_.assign(room); }

SpeakerComponent* GroupInspector::getInspectedComponent() const { return room_ ? room_->getGroupSettings() : nullptr; }

tresult GroupInspector::terminate() {
  room_ = nullptr;
  return Inspector::terminate();
}

ObjectNode* GroupInspector::findChild(const String& name) const {
  if (name.compare(String("focusItem")) == 0) return room_ ? room_->getGroupSettings() : nullptr;
  return Inspector::findChild(name);
}
