// The network manager as the simulator calls it: one or more registered
// servers, their clients and records. The same object as INetworkManager
// (ZELGetNetworkManager() answers the one process-wide NetworkManager).
//
// Clients are named by client ids: the device-unique id the library gives
// each (connection, link id) of a client process. It equals the client's
// link id unless that id is already taken by another live connection, so two
// application processes never collide. The library puts it in the sender
// field of every record it delivers to the server, and maps it back to the
// client's link id in the receiver field of every record the server sends.
//
// No threads: the server's handler is called only from inside
// processEvents(), on the caller's thread.
#pragma once

#include <poll.h>

#include <cstdint>

#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/serverrecord.h"
#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class IServerNetworkManager {
 public:
  // 0 on success (also when already started); -1 when no socket could be made.
  [[nodiscard]] virtual int32_t start(int32_t flags) = 0;
  // Registers a server: binds the first free discovery port of the range
  // and a TCP port, announces the server to the clients listening on the
  // announcement ports, and writes the new server id (random, non-zero,
  // unique on this host while the server is registered). The handler is lent
  // until unregisterServer and receives every record a client sends to the
  // server, with the sender replaced by the client id. The texts of
  // `registration` are copied. -1 (serverId 0) when not started, when
  // every discovery port is taken or the handler is already registered.
  [[nodiscard]] virtual int32_t registerServer(uint32_t& serverId, IEventHandler* handler,
                                               const ServerRegistration& registration, int32_t flags) = 0;
  // Accepts, receives and sends what is due; hands the received records to
  // their server's handler, in arrival order per connection, a connection's
  // decoding work bounded per pass as INetworkManager::pump() says.
  virtual void processEvents() = 0;
  // Sends a record from a registered server (packet->sender) to one client
  // (packet->receiver, a client id). Copied before returning. -1 for a
  // malformed record, a sender that is no registered server, or a client
  // that is gone.
  [[nodiscard]] virtual int32_t sendPacket(const PacketHeader* packet, int32_t flags) = 0;
  // Sends a meter record ("BM"/"SM", receiver 0) from a registered server to
  // every client connection that has a link open to it; the record arrives
  // with receiver 0 and goes to every link of that client open to the
  // server. Answers the number of connections it went to, -1 for a
  // malformed record or an unknown sender.
  [[nodiscard]] virtual int32_t sendMeterPacket(const PacketHeader* packet) = 0;
  // True when the client's connection comes from this machine.
  virtual bool isLocal(uint32_t clientId) = 0;
  // Takes a record the server does not handle: "AF", "DF", "SF" go to the
  // file transfer manager (its result is answered); others are dropped
  // and answer 0.
  virtual int32_t unhandledPacket(void* context, const PacketHeader* packet) = 0;
  // Says goodbye to the clients that probed recently and to the
  // announcement ports, closes the server's connections and ends its file
  // transfers. -1 when not registered.
  [[nodiscard]] virtual int32_t unregisterServer(IEventHandler* handler) = 0;
  // The last call: stops the manager (as INetworkManager::stop).
  virtual void release() = 0;

  // As INetworkManager: descriptors and timed work, for waiting instead of spinning.
  virtual int32_t getPollDescriptors(pollfd* fds, int32_t capacity) = 0;
  virtual int32_t getTimeout() = 0;
  virtual int32_t wait(int32_t milliseconds) = 0;

 protected:
  ~IServerNetworkManager() = default;
};

}  // namespace Korvalis::ZEL
