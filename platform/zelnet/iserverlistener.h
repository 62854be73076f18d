// Discovery reports for the application.
#pragma once

#include <cstdint>

namespace Korvalis::ZEL {

// What a server announced, lent to serverAvailable for the call only.
struct ServerInfo {
  uint32_t size;           // sizeof(ServerInfo)
  const char* name;        // the registered model name
  const char* deviceType;  // e.g. "SPK"
  const char* classId;     // class UID text, empty when the server gave none
  const char* identifier;  // the registered serial: unique per device
  uint32_t flags;          // bits 0-3 interface type, bit 8 MIDI extensions
};

class IServerListener {
 public:
  // A server announced itself or answered discovery for the first time (or
  // again after it was reported unavailable, or with a new boot nonce).
  virtual void serverAvailable(uint32_t serverId, const ServerInfo& info) = 0;
  // The server said goodbye, missed three probe rounds in a row, or another
  // server now speaks from its discovery port.
  virtual void serverUnavailable(uint32_t serverId) = 0;
  // The server's announcement changed (name, type, serial, class, flags,
  // port or host name); read its record again.
  virtual void serverChanged(uint32_t serverId) = 0;

 protected:
  ~IServerListener() = default;
};

}  // namespace Korvalis::ZEL
