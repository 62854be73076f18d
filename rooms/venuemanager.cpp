#include "rooms/venuemanager.h"

#include "params/components/runtimeenvironment.h"

DEFINE_CLASS_ABSTRACT(VenueManager, Component, "VenueManager");

namespace {

VenueManager* gInstance = nullptr;  // lent: the runtime root holds it

}  // namespace

VenueManager* VenueManager::instance() {
  if (!gInstance) {
    auto made = makeObject<VenueManager>();
    gInstance = made.get();
    // The root holds it from now on (a root that cannot take it leaves it
    // alive for the process rather than dangling).
    (void)RuntimeEnvironment::instance().addChild(made.get());
    (void)made.detach();
  }
  return gInstance;
}

VenueManager* VenueManager::peekInstance() { return gInstance; }

VenueManager::VenueManager() : Component(String(kName), String()) {}

VenueManager::~VenueManager() {
  if (gInstance == this) gInstance = nullptr;
}
