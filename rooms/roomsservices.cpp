#include "rooms/roomsservices.h"

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/inspectors/speakerinspector.h"

RoomsServices& RoomsServices::instance() {
  static RoomsServices services;
  return services;
}

void RoomsServices::venueChanged() { VenueManager::noteChange(); }

void RoomsServices::showVenuePage(bool on) {
  if (VenueManager* manager = VenueManager::peekInstance()) manager->setShowVenue(on);
}

void RoomsServices::roomActivated(SpeakerRoom* room) {
  if (GroupInspector* inspector = GroupInspector::peekInstance()) inspector->setInspectedRoom(room);
}

Component* RoomsServices::getSpeakerInspector() { return SpeakerInspector::peekInstance(); }

void RoomsServices::showSpeakerProperties(SpeakerNetworkItem* item) {
  SpeakerInspector* inspector = SpeakerInspector::peekInstance();
  if (!inspector) return;
  // The inspector is told which speaker to show, not left to learn it from
  // the selection: the selection's word may come after the window opens.
  if (item) inspector->setFocusItem(item);
  if (IParameter* show = inspector->getParams().findParameterByTag(SpeakerInspector::kShowSpeakerProps))
    show->setValue(Variant(int64_t{1}), true);
}
