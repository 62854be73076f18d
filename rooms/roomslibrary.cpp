/*
 * Runs the start-up of the rooms code once per process: the speakers library, then the class
 * table, then the commands, and last the hooks through which lower layers call upwards. After
 * that, the model and the canvas use those hooks without naming the classes behind them.
 */
#include "rooms/roomslibrary.h"

#include "core/object/classregistry.h"
#include "platform/gui/services/formfactory.h"
#include "rooms/dragdrop/speakerdraghandler.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/model/venuespeakerservices.h"
#include "rooms/roomsservices.h"
#include "rooms/views/roomeditview.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakerview.h"
#include "speakers/speakerslibrary.h"

void RoomsLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that comes back here during registration returns at
  // once.
  done = true;
  SpeakersLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  Inspector::registerCommands();
  SpeakerInspector::registerCommands();
  VenueManager::registerCommands();
  SpeakerRoomServices::install(&VenueSpeakerServices::instance());
  // The layers below reach the ones above only through what is installed
  // here: the model its services and its canvas, the canvas its drops.
  VenueServices::install(&RoomsServices::instance());
  // The form is filed under the name that the model defines, and the view supplies the function
  // that builds it.
  FormFactory::instance().registerForm(Venue::kRoomView, &RoomEditView::makeForm);
  RoomEditView::setDropHandlerMaker(&SpeakerDragHandler::create);
}

// Has no guard of its own against a second run: the once-only check is in registerLibrary.
void RoomsLibrary::registerClasses(ClassRegistry& registry) {
  // The room views are made by name as well (UserControl::createByName).
  const ClassInfo* const classes[] = {
      &SpeakerRoom::kClassInfo,  &SpeakerGroup::kClassInfo,     &SpeakerPosition::kClassInfo,
      &Venue::kClassInfo,        &VenueCacheItem::kClassInfo,   &VenueHistoryItemCollection::kClassInfo,
      &RoomEditView::kClassInfo, &SpeakerGroupView::kClassInfo, &SpeakerView::kClassInfo};
  for (const ClassInfo* c : classes) registry.registerClass(*c);
}
