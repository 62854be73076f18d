// A test seam, not a feature: hands bytes to the network library's readers
// as if they had arrived from a peer, without any socket, for fuzz targets
// and tests. Nothing of it runs in a program.
//
// A feed owns a manager of its own that is never started, with one pretend
// connection whose peer is 127.0.0.1:
// - kDevice: the connection was accepted by a server with kServerId whose
//   records go to the handler; the peer must greet first, as a client does;
// - kClient: the connection leads to the server kServerId, and one link
//   (kLinkId) of the handler is open to it.
// Bytes are read exactly as the manager reads what a socket received: the
// same frame checks, record checks, bounds and report lines (reports are
// dropped). Records go to the handler as a pump would deliver them. What
// the manager sends on the connection stays queued for takeOutput().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zelnet/networkmanager.h"

namespace Korvalis::ZEL {

class IEventHandler;

class WireFeed {
 public:
  enum class Side { kDevice, kClient };
  static constexpr uint32_t kServerId = 0x00C0FE01;
  static constexpr uint32_t kLinkId = 7;

  // `handler` is lent and must outlive the feed.
  WireFeed(Side side, IEventHandler& handler);
  ~WireFeed();
  WireFeed(const WireFeed&) = delete;
  WireFeed& operator=(const WireFeed&) = delete;

  // Appends bytes to the connection's input and handles its whole frames.
  // Answers false once the manager closed the connection for bad input;
  // bytes fed after that are ignored.
  bool feedStream(const void* bytes, size_t length);

  // The bytes the manager queued for the peer on the connection since the
  // last call (frames the handler's sends made), handed over to the caller.
  std::vector<uint8_t> takeOutput();

  // Client side: one discovery datagram (an announcement or a goodbye) as
  // the probe socket would receive it, at most 512 bytes of it, from the
  // discovery address and port Settings::portBase + portOffset (an offset
  // past the discovery range is a port outside it).
  void feedDatagram(const void* bytes, size_t length, uint16_t portOffset = 0);

  // The manager (owned by the feed): for its listeners, its server records
  // and the handler's calls back into the library.
  NetworkManager& manager() { return manager_; }

 private:
  NetworkManager manager_;
};

}  // namespace Korvalis::ZEL
