/*
 * Decides whether a speaker item stays in the list by asking the venue about its rooms on each
 * call, so no answer is stored here that could go stale.
 */
#include "rooms/model/venuenetworkfilter.h"

#include "core/signals/message.h"
#include "rooms/model/venue.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(VenueNetworkFilter, Object, "VenueNetworkFilter");

tresult VenueNetworkFilter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool VenueNetworkFilter::accept(IObject* item) {
  auto* speaker = unknownCast<SpeakerNetworkItem>(item);
  // The order matters: isListable is reached only once the cast has given a speaker.
  if (!venue_ || !speaker || !speaker->isListable()) return false;
  return venue_->findRoomForItem(speaker) == nullptr;
}

void VenueNetworkFilter::signalFilterChanged() {
  Message changed{CString(Signals::kChanged)};
  signal(changed);
}
