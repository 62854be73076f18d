/*
 * Passes each ServerNetwork call straight on to one of the network library's two managers and
 * hands back its result unchanged: sending, locality checks and unhandled records go to the
 * network manager, file records and departed clients to the file transfer manager.
 */
#include "simulator/servernetwork.h"

#include "platform/zelnet/zelnet.h"

namespace Korvalis {
namespace ZEL {

namespace {

// The network library's process-wide managers, looked up when first used
// (the library answers the same objects every time).
class StandardServerNetwork : public ServerNetwork {
 public:
  int32_t send(const PacketHeader* packet) override { return managerOf().sendPacket(packet, 0); }
  int32_t sendMeter(const PacketHeader* packet) override { return managerOf().sendMeterPacket(packet); }
  bool isLocal(uint32_t clientId) override { return managerOf().isLocal(clientId); }
  int32_t unhandledPacket(void* context, const PacketHeader* packet) override {
    return managerOf().unhandledPacket(context, packet);
  }
  int32_t filePacket(void* context, const PacketHeader* packet) override {
    return filesOf().filePacket(context, packet);
  }
  void clientGone(uint32_t clientId, int timedOut) override { filesOf().clientGone(clientId, timedOut); }

 private:
  static IServerNetworkManager& managerOf() { return *ZELGetNetworkManager(); }
  static IServerFileTransferManager& filesOf() { return *ZELGetFileTransferManager(); }
};

}  // namespace

ServerNetwork& ServerNetwork::standard() {
  // A function-local static is built on the first call, exactly once even when several threads
  // arrive together, and callers then share that object. It has no data members, so sharing it
  // shares nothing but the library's managers.
  static StandardServerNetwork network;
  return network;
}

}  // namespace ZEL
}  // namespace Korvalis
