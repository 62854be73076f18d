/*
 * Makes a plain network item for each speaker description and answers null for a missing
 * description or another device type.
 */
#include "program/speakernetworkmanager.h"

#include "remote/network/networkitem.h"

DEFINE_CLASS_ABSTRACT(SpeakerNetworkManager, NetworkPresentationManager, "SpeakerNetworkManager");

SpeakerNetworkManager::SpeakerNetworkManager(Korvalis::ZEL::INetworkManager* network)
    : NetworkPresentationManager(String("SpeakerNetwork"), network) {}

ObjectReference<NetworkItem> SpeakerNetworkManager::createItem(ServerDescription* description) {
  // Null is tested first because the comparison reads the description.
  if (!description || description->deviceType.compare(String(kDeviceType)) != 0) return nullptr;
  return makeObject<NetworkItem>(description);
}
