#pragma once
// Discovery port ranges of a test's own, so that test programs run side by
// side with each other and with running programs on this machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

/// True when a UDP socket can bind the port on 127.0.0.1 right now.
inline bool udpPortFree(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return free;
}

/// Reserves the ports base .. base + count - 1 for the rest of this
/// process: a TCP socket bound to each on 127.0.0.1 and kept open. Test
/// programs that pick at the same moment all see the UDP ports free; only
/// one of them can hold these sockets. The discovery ports are UDP, so the
/// sockets take nothing from the range. False (nothing held) when another
/// process holds one of them.
inline bool reservePortRange(uint16_t base, uint16_t count) {
  std::vector<int> held;
  for (uint16_t i = 0; i < count; i++) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(base + i));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      if (fd >= 0) ::close(fd);
      for (int h : held) ::close(h);
      return false;
    }
    held.push_back(fd);
  }
  return true;  // the descriptors stay open until the process ends
}

/// The first of `count` (at most 10) consecutive ports that were all free
/// when chosen, among the ranges lowest + 10 * k for k below `choices`,
/// picked at random, never the same range twice in this process and
/// reserved against other test programs (reservePortRange).
/// 0 when no free range was found.
inline uint16_t freePortRange(uint16_t lowest, uint16_t choices, uint16_t count) {
  using namespace std::chrono;
  static std::mt19937 random(static_cast<uint32_t>(::getpid()) * 2654435761u ^
                             static_cast<uint32_t>(steady_clock::now().time_since_epoch().count()));
  static std::set<uint16_t> given;
  for (int attempt = 0; attempt < 1000; attempt++) {
    const uint16_t base = static_cast<uint16_t>(lowest + (random() % choices) * 10);
    bool free = given.insert(base).second;
    for (uint16_t i = 0; i < count && free; i++) free = udpPortFree(static_cast<uint16_t>(base + i));
    if (free && reservePortRange(base, count)) return base;
  }
  return 0;
}
