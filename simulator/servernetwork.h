#pragma once

#include <cstdint>

#include "protocol/protocolrecords.h"

namespace Korvalis {
namespace ZEL {

/// What the served device needs of the network library: sending records,
/// handing on the records it does not handle itself, and the file transfer
/// manager. The program uses the network library's managers through
/// ServerNetwork::standard(); tests put a recorder in its place.
class ServerNetwork {
 public:
  virtual ~ServerNetwork() = default;

  /// Sends one record to the client named by its receiver id. The record
  /// (and a message record's body) is lent for the call and copied.
  [[nodiscard]] virtual int32_t send(const PacketHeader* packet) = 0;
  /// Sends a meter record to every client of the server (receiver 0).
  [[nodiscard]] virtual int32_t sendMeter(const PacketHeader* packet) = 0;
  /// Whether the client runs on this machine.
  virtual bool isLocal(uint32_t clientId) = 0;
  /// The network library's handling of a record the server does not handle.
  virtual int32_t unhandledPacket(void* context, const PacketHeader* packet) = 0;
  /// Hands an 'AF', 'DF' or 'SF' record to the file transfer manager.
  virtual int32_t filePacket(void* context, const PacketHeader* packet) = 0;
  /// Tells the file transfer manager a client is gone (timedOut 1 after a
  /// time-out, 0 after "Unsubscribe").
  virtual void clientGone(uint32_t clientId, int timedOut) = 0;

  /// The process-wide adapter over the network library's managers. Lent;
  /// lives until the program ends.
  static ServerNetwork& standard();
};

}  // namespace ZEL
}  // namespace Korvalis
