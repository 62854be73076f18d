#pragma once

#include <cstdint>

namespace Korvalis {
namespace ZEL {

/// One subscribed client of the served device, owned by the server's client
/// list from its first "Subscribe" until "Unsubscribe", a time-out or the
/// server's destruction.
struct ClientSubscription {
  static constexpr int kTextSize = 64;  ///< 63 characters and a NUL

  uint32_t clientId = 0;           ///< the sender id of the client's packets
  int64_t lastSeen = 0;            ///< milliseconds on the server's clock
  bool local = false;              ///< the client runs on this machine
  uint32_t requestedEncoding = 0;  ///< "clientEncoding"; kept, never used for sending
  char clientName[kTextSize] = {};
  char clientInternalName[kTextSize] = {};
  char clientType[kTextSize] = {};
  char clientIdentifier[kTextSize] = {};
  char clientDescription[kTextSize] = {};
  char clientOptions[kTextSize] = {};
};

}  // namespace ZEL
}  // namespace Korvalis
