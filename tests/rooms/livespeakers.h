#pragma once
// Live speakers for the room tests without devices: each is a speaker
// network item on an in-process stand-in of the network library, with the
// tree its model gives, placed in positions as a room would place it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/serverdescription.h"
#include "remote/protocol/messageattributes.h"
#include "rooms/model/speakerposition.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/remote/fakenetwork.h"

class LiveSpeakers {
 public:
  /// A new live speaker of model with the device identifier id; its tree
  /// holds the device's state (an empty "Synchronize" was applied) unless
  /// withState is false.
  SpeakerNetworkItem* add(const char* id, const char* model = "KR7", bool withState = true) {
    auto description = makeObject<ServerDescription>();
    description->deviceType = String("SPK");
    description->name = String(model);
    description->identifier = String(id);
    description->serverId = static_cast<int32_t>(++nextServerId_);
    auto item = makeObject<SpeakerNetworkItem>(description.get(), &network, &network);
    if (withState) applyState(item.get());
    items.push_back(item);
    return item.get();
  }
  /// Applies sync (or an empty "Synchronize") to item's tree, as the device
  /// would send it.
  static void applyState(SpeakerNetworkItem* item, MessageAttributes* sync = nullptr) {
    ObjectReference<MessageAttributes> message(sync);
    if (!message) message = makeObject<MessageAttributes>("Synchronize");
    item->getSpeakerRoot()->applySyncData(message.get());
  }
  /// A device's state as the simulated speaker sends it, as far as the
  /// contour goes: its three contours (the model lists ten) and the
  /// contour's display position.
  static ObjectReference<MessageAttributes> contourState(double position) {
    auto sync = makeObject<MessageAttributes>("Synchronize");
    auto values = makeObject<Attributes>(), strings = makeObject<Attributes>();
    auto contours = makeObject<AttributeQueue>();
    for (const char* name : {"Normal", "LBR Source", "Floor Monitor"})
      contours->appendValue(Variant(String(name)), IAttributeList::kNone);
    values->setAttribute(CString("contour"), Variant(position), IAttributeList::kNone);
    strings->setObject(CString("contour"), contours.get(), IAttributeList::kShare);
    sync->setObject(CString("values"), values.get(), IAttributeList::kShare);
    sync->setObject(CString("strings"), strings.get(), IAttributeList::kShare);
    return sync;
  }
  /// The display positions sent to the device for path, in order.
  std::vector<float> sentPositions(const char* path) const {
    std::vector<float> out;
    for (const FakeNetwork::Sent* s : network.withCode(Korvalis::ZEL::kPacketVP))
      if (std::string(s->as<Korvalis::ZEL::ParamValuePacket>().path) == path)
        out.push_back(s->as<Korvalis::ZEL::ParamValuePacket>().value);
    return out;
  }
  /// A position of item's speaker holding it live (without applying).
  static ObjectReference<SpeakerPosition> place(SpeakerNetworkItem* item, bool apply = false) {
    auto position = makeObject<SpeakerPosition>();
    position->setSpeakerID(item->getSpeakerId());
    position->setSpeaker(item, apply);
    return position;
  }

  FakeNetwork network;
  std::vector<ObjectReference<SpeakerNetworkItem>> items;

 private:
  uint32_t nextServerId_ = 0x1000;
};

/// Lists items on the process's speaker list (where a room looks for the
/// speakers that are online) while it lives, and takes them off again, so
/// the next test finds the list as it was.
class OnTheNetwork {
 public:
  explicit OnTheNetwork(std::vector<SpeakerNetworkItem*> items) : items_(std::move(items)) {
    for (SpeakerNetworkItem* item : items_) (void)list()->insertItem(item, -1);
  }
  ~OnTheNetwork() {
    for (SpeakerNetworkItem* item : items_) (void)list()->removeItem(item);
  }
  OnTheNetwork(const OnTheNetwork&) = delete;
  OnTheNetwork& operator=(const OnTheNetwork&) = delete;

 private:
  static NetworkItemCollection* list() { return SpeakerNetworkManager::instance()->getCollection(); }
  std::vector<SpeakerNetworkItem*> items_;
};

inline IParameter* paramAt(SpeakerComponent* speaker, const char* path) {
  return speaker->findParameterByPath(CString(path));
}

inline double numberAt(SpeakerComponent* speaker, const char* path) {
  Variant v;
  IParameter* p = paramAt(speaker, path);
  return p ? p->getValue(v).asDouble() : -12345.0;
}

inline IParameter* muteOf(SpeakerNetworkItem* item) { return item->getSpeakerComponent()->getDeviceParams().inputMute; }

inline int64_t valueOf(IParameter* p) {
  Variant v;
  return p ? p->getValue(v).asInt64() : -1;
}
