#pragma once
// Live speakers for the room tests without devices: each is a speaker
// network item on an in-process stand-in of the network library, with the
// tree its model gives, placed in positions as a room would place it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/serverdescription.h"
#include "rooms/speakerposition.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/remote/fakenetwork.h"

class LiveSpeakers {
 public:
  /// A new live speaker of model with the device identifier id.
  SpeakerNetworkItem* add(const char* id, const char* model = "KR7") {
    auto description = makeObject<ServerDescription>();
    description->deviceType = String("SPK");
    description->name = String(model);
    description->identifier = String(id);
    description->serverId = static_cast<int32_t>(++nextServerId_);
    auto item = makeObject<SpeakerNetworkItem>(description.get(), &network, &network);
    items.push_back(item);
    return item.get();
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
