#include "rooms/venuespeakerservices.h"

#include "core/values/variant.h"
#include "rooms/speakerinspector.h"

VenueSpeakerServices& VenueSpeakerServices::instance() {
  static VenueSpeakerServices services;
  return services;
}

// The current venue holds no rooms yet: no room holds a speaker, nothing is
// detached, soloed or dragged.
bool VenueSpeakerServices::holdsSpeaker(SpeakerComponent*) { return false; }

void VenueSpeakerServices::detachSpeaker(SpeakerNetworkItem*) {}

void VenueSpeakerServices::removeSpeakerFromRooms(const String&) {}

void VenueSpeakerServices::soloChanged(SpeakerComponent*, SpeakerNetworkItem*, bool, double) {}

bool VenueSpeakerServices::canDragSpeakers() { return false; }

void VenueSpeakerServices::showSpeakerProperties() {
  if (IParameter* show =
          SpeakerInspector::instance()->getParams().findParameterByTag(SpeakerInspector::kShowSpeakerProps))
    show->setValue(Variant(int64_t{1}), true);
}
