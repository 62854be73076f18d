// Records exchanged with the network manager about servers.
#pragma once

#include <cstdint>

namespace Korvalis::ZEL {

// Filled by INetworkManager::getServerRecord; the caller sets `size` first.
struct ServerRecord {
  int32_t size;       // 140, set by the caller
  int32_t locality;   // 0 remote, 1 on this machine
  char address[64];   // the server's IP address text, NUL-terminated
  char hostName[64];  // the server's host name, NUL-terminated (cut to fit)
  uint16_t port;      // the server's TCP port (the port of its error reports)
  uint16_t padding;
};
static_assert(sizeof(ServerRecord) == 140);

// The simulator's registration of one server (IServerNetworkManager::registerServer).
// Texts are copied during the call; null texts count as empty.
struct ServerRegistration {
  int32_t size;            // 24 (the record's original size); not relied on
  const char* model;       // announced as the server's name, at most 63 bytes
  const char* deviceType;  // e.g. "SPK", at most 15 bytes
  const char* classId;     // class UID text or null, at most 39 bytes
  const char* serial;      // the device identifier, at most 63 bytes
  uint32_t flags;          // announced flags (ServerInfo::flags)
};

}  // namespace Korvalis::ZEL
