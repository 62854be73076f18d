// The interface through which the network library hands received records
// to the program: the application's link handlers and the simulator's server.
#pragma once

#include <cstdint>

#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class IEventHandler {
 public:
  // Called from inside the pump (pump() / processEvents()), on the
  // caller's thread, once for every record that arrives for this handler.
  // `packet` is a fixed record (header.size bytes) or a MessagePacket
  // whose body points at the library's own copy; both are lent for the
  // call only. `context` identifies the delivery: pass it back unchanged
  // to the library's default handling, unhandled-packet or file-record
  // operations during this call, and keep it no longer.
  // The handler may call any library operation, including sends and
  // removing itself. The result is the handler's own (the library ignores it).
  virtual int32_t handlePacket(void* context, const PacketHeader* packet) = 0;

 protected:
  ~IEventHandler() = default;
};

}  // namespace Korvalis::ZEL
