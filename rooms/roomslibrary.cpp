#include "rooms/roomslibrary.h"

#include "core/object/classregistry.h"
#include "rooms/inspector.h"
#include "rooms/roomeditview.h"
#include "rooms/speakergroup.h"
#include "rooms/speakergroupview.h"
#include "rooms/speakerinspector.h"
#include "rooms/speakerposition.h"
#include "rooms/speakerroom.h"
#include "rooms/speakerview.h"
#include "rooms/venue.h"
#include "rooms/venuecacheitem.h"
#include "rooms/venuehistoryitemcollection.h"
#include "rooms/venuemanager.h"
#include "rooms/venuespeakerservices.h"
#include "speakers/speakerslibrary.h"

void RoomsLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  SpeakersLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  Inspector::registerCommands();
  SpeakerInspector::registerCommands();
  VenueManager::registerCommands();
  SpeakerRoomServices::install(&VenueSpeakerServices::instance());
}

void RoomsLibrary::registerClasses(ClassRegistry& registry) {
  // The room views are made by name as well (UserControl::createByName).
  const ClassInfo* const classes[] = {
      &SpeakerRoom::kClassInfo,  &SpeakerGroup::kClassInfo,     &SpeakerPosition::kClassInfo,
      &Venue::kClassInfo,        &VenueCacheItem::kClassInfo,   &VenueHistoryItemCollection::kClassInfo,
      &RoomEditView::kClassInfo, &SpeakerGroupView::kClassInfo, &SpeakerView::kClassInfo};
  for (const ClassInfo* c : classes) registry.registerClass(*c);
}
