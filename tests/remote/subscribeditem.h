#pragma once
// The network browser's item for a speaker in the tests against plindor: it
// holds the speaker's device tree and keeps the device subscribed while it
// is listed.

#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/network/networkitem.h"

/// Owns its root (a client root on network, lent: it must outlive the item),
/// subscribed to the described device from the start; the item's idle
/// processing is the root's, and its disconnect unsubscribes.
class SubscribedItem : public NetworkItem {
 public:
  SubscribedItem(ServerDescription* d, Korvalis::ZEL::NetworkManager& network)
      : NetworkItem(d), root(makeObject<ClientRootComponent>(String(), &network, &network.getFileTransferManager())) {
    (void)root->subscribe(static_cast<uint32_t>(d->serverId));
  }
  void onIdle() override { root->onIdle(); }
  void disconnect(bool goodbye) override { root->unsubscribe(goodbye); }

  ObjectReference<ClientRootComponent> root;
};
