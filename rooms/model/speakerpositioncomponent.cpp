/*
 * Presents one speaker position to the canvas, whether or not its speaker is online. Child and
 * property lookups read the position at the time of the call, so they follow a speaker that comes
 * or goes, while the selection is bound once, in the constructor. A change of the close parameter
 * goes the other way: notify finds the room of the position and has its editor take the speaker
 * out of the venue.
 */
#include "rooms/model/speakerpositioncomponent.h"

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/aliasparam.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/model/venuerooms.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(SpeakerPositionComponent, Component, "SpeakerPositionComponent");

namespace {
/// The selection as the canvas draws it: "hilite" or "normal".
class HiliteParam final : public AliasParam {
 public:
  HiliteParam() : AliasParam(CString("hilite")) {}
  // A number other than 0 reads as "hilite"; 0 and a value that is neither integer nor float read
  // as "normal".
  void toString(String& out) const override {
    Variant value;
    getValue(value);
    out = String((value.isInt() || value.isFloat()) && value.asInt() != 0 ? "hilite" : "normal");
  }
};
}  // namespace

SpeakerPositionComponent::SpeakerPositionComponent(SpeakerPosition* position)
    : Component(String(), String()), position_(position), standBy_(makeObject<Component>()) {
  closeParam_ = standBy_->getParams().addParam(SpeakerNetworkItem::kRemoveFromRoomParam, kRemoveFromRoom);
  auto hilite = makeObject<HiliteParam>();
  if (getParams().addParameter(hilite.get(), kHilite)) {
    SpeakerNetworkItem* item = position_ ? position_->getSpeaker() : nullptr;
    SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
    if (speaker && speaker->getDeviceParams().selectionSource)
      hilite->setOriginal(speaker->getDeviceParams().selectionSource);
  }
  if (closeParam_) addObserverOf(closeParam_, asObserver());
  if (SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance()) {
    addObserverOf(manager->asSubject(), asObserver());
    // The destructor looks the manager up again, and the flag tells it whether this component ever
    // registered there.
    observingManager_ = true;
  }
}

SpeakerPositionComponent::~SpeakerPositionComponent() {
  if (observingManager_)
    if (SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance())
      removeObserverOf(manager->asSubject(), asObserver());
  if (closeParam_) removeObserverOf(closeParam_, asObserver());
}

ObjectNode* SpeakerPositionComponent::findChild(const String& name) const {
  if (name == String("Speaker")) {
    if (SpeakerNetworkItem* item = position_ ? position_->getSpeaker() : nullptr) return item;
    return standBy_.get();
  }
  return Component::findChild(name);
}

bool SpeakerPositionComponent::getProperty(Variant& value, const CString& name) {
  if (name == "speakerNotFound") {
    value = !position_ || position_->getSpeaker() == nullptr;
    return true;
  }
  return Component::getProperty(value, name);
}

void SpeakerPositionComponent::notify(ISubject* subject, IMessage& message) {
  if (!messageHasId(message, Signals::kChanged) || !closeParam_) return;
  auto parameter = queryReference<IParameter>(subject);
  // The network manager is observed too, so a change may come from another subject; only a
  // parameter with tag 101 may remove a speaker.
  if (!parameter || parameter->getTag() != kRemoveFromRoom) return;
  SpeakerRoom* room = VenueRooms::findRoomForPosition(position_.get());
  if (!room) return;
  // The position may go with the removal: its id is copied first.
  const String speakerID = position_->getSpeakerID();
  SpeakerRoomEditor(room).removeSpeakerFromVenue(speakerID);
}
