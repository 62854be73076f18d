// The file transfer manager as the simulator calls it. The transfer
// protocol, the folder rules and the listing format are described in
// ifiletransfermanager.h.
#pragma once

#include <cstdint>

#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class IServerFileTransferManager {
 public:
  // Takes an "AF", "DF" or "SF" record that a client sent to a server
  // (pass the handler's context). 0 when it was taken, -1 when it
  // belonged to no transfer or was refused.
  virtual int32_t filePacket(void* context, const PacketHeader* packet) = 0;
  // The server dropped a client (timedOut 0 after "Unsubscribe", 1 after a
  // time-out): its transfers end, partial stores are discarded.
  virtual int32_t clientGone(uint32_t clientId, int32_t timedOut) = 0;

 protected:
  ~IServerFileTransferManager() = default;
};

}  // namespace Korvalis::ZEL
