#include "rooms/groupinspector.h"

#include "params/components/runtimeenvironment.h"

DEFINE_CLASS_ABSTRACT(GroupInspector, Component, "GroupInspector");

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

GroupInspector::GroupInspector() : Component(String(kName), String()) {}

GroupInspector::~GroupInspector() {
  if (gInstance == this) gInstance = nullptr;
}
