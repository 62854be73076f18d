#include "rooms/roomslibrary.h"

#include "rooms/venuespeakerservices.h"

void RoomsLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  SpeakerRoomServices::install(&VenueSpeakerServices::instance());
}
