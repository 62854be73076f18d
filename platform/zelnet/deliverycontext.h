// The context the network manager hands to a handler with each record
// (internal to the library).
#pragma once

#include <cstdint>

namespace Korvalis::ZEL {

class NetworkManager;

struct DeliveryContext {
  static constexpr uint32_t kMagic = 0x5a44434bu;
  uint32_t magic = kMagic;
  NetworkManager* manager = nullptr;
  bool deviceSide = false;  // delivered to a registered server (else to a link handler)
  uint32_t serverId = 0;    // the server at either end
  uint32_t clientId = 0;    // device side: the sender's client id
  uint32_t linkId = 0;      // client side: the receiving link (0 for a meter record)
  uint32_t connectionId = 0;
};

// The context when it is one of ours for `manager`, else null.
inline const DeliveryContext* asDeliveryContext(const void* context, const NetworkManager* manager) {
  const auto* c = static_cast<const DeliveryContext*>(context);
  if (!c || c->magic != DeliveryContext::kMagic || c->manager != manager) return nullptr;
  return c;
}

}  // namespace Korvalis::ZEL
