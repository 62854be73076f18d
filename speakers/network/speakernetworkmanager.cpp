/*
 * Lists speakers and lets others find, complete and watch their items. A server description of the
 * right device type becomes an item in createItem; while discovery runs that item is only
 * subscribed, and completeItem builds the rest. Lookups walk the base class's collection, so there
 * is no second index to keep in step. Items report their selection through signalSpeakerItem,
 * which passes it to the manager's observers.
 */
#include "speakers/network/speakernetworkmanager.h"

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "platform/zelnet/zelnet.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerroomservices.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(SpeakerNetworkManager, NetworkPresentationManager, "SpeakerNetworkManager");

// Each null argument is replaced on its own, so a caller may give one manager and take the
// process-wide other.
SpeakerNetworkManager::SpeakerNetworkManager(Korvalis::ZEL::INetworkManager* network,
                                             Korvalis::ZEL::IFileTransferManager* files)
    : NetworkPresentationManager(String(kName), network ? network : ZELGetNetworkManager()),
      network_(network ? network : ZELGetNetworkManager()),
      files_(files ? files : ZELGetFileTransferManager()) {}

SpeakerNetworkManager::~SpeakerNetworkManager() {
  // Sent while the object is still whole, so that observers can unregister from it and drop their
  // pointers.
  Message destroyed{CString(Signals::kDestroyed)};
  signal(destroyed);
}

ObjectReference<NetworkItem> SpeakerNetworkManager::createItem(ServerDescription* description) {
  // A null description is refused like a foreign type. The match is exact: "spk" gives no item.
  if (!description || description->deviceType.compare(String(kDeviceType)) != 0) return nullptr;
  // Before discovery has started there is no burst to hold up, so the item is built at once.
  auto item = makeObject<SpeakerNetworkItem>(
      description, network_, files_, isStarted() ? SpeakerNetworkItem::Build::kLater : SpeakerNetworkItem::Build::kNow);
  item->observeManager(this);
  return item;
}

void SpeakerNetworkManager::completeItem(NetworkItem* item) {
  // Does nothing for null or another kind of item, and completeBuild ignores an item that is
  // already whole.
  if (item && item->canCast(&SpeakerNetworkItem::kClassInfo)) static_cast<SpeakerNetworkItem*>(item)->completeBuild();
}

void SpeakerNetworkManager::removeItem(NetworkItem* item) {
  // The room is told first because it needs the item and its speaker component intact; the base
  // removal may drop the last reference.
  if (item && item->canCast(&SpeakerNetworkItem::kClassInfo))
    if (SpeakerRoomServices* rooms = SpeakerRoomServices::get())
      rooms->detachSpeaker(static_cast<SpeakerNetworkItem*>(item));
  NetworkPresentationManager::removeItem(item);
}

int32_t SpeakerNetworkManager::countSpeakerItems() const { return getCollection()->countItems(); }

SpeakerNetworkItem* SpeakerNetworkManager::getSpeakerItem(int32_t index) const {
  NetworkItem* item = getCollection()->getItem(index);
  // Null for an entry of another kind, so loops up to countSpeakerItems must test each result.
  return item && item->canCast(&SpeakerNetworkItem::kClassInfo) ? static_cast<SpeakerNetworkItem*>(item) : nullptr;
}

SpeakerNetworkItem* SpeakerNetworkManager::findItemBySpeakerId(const String& id) const {
  for (int32_t i = 0; i < countSpeakerItems(); ++i)
    if (SpeakerNetworkItem* item = getSpeakerItem(i); item && item->getSpeakerId().compare(id) == 0) return item;
  return nullptr;
}

SpeakerNetworkItem* SpeakerNetworkManager::findItemForSpeaker(const SpeakerComponent* speaker) const {
  // Without this test, null would match the first item whose tree is not built yet, since its
  // component is null too.
  if (!speaker) return nullptr;
  for (int32_t i = 0; i < countSpeakerItems(); ++i)
    if (SpeakerNetworkItem* item = getSpeakerItem(i); item && item->getSpeakerComponent() == speaker) return item;
  return nullptr;
}

void SpeakerNetworkManager::signalSpeakerItem(const char* id, SpeakerNetworkItem* item) {
  Variant argument;
  argument.setObject(static_cast<IObject*>(item));
  Message message(CString(id), argument);
  signal(message);
}
