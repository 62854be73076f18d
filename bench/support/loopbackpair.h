#pragma once
// The bare TCP baselines of the network benches: two connected sockets on
// loopback with TCP_NODELAY on both ends, as the network library sets them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

/// Connects a to b (blocking sockets, the caller closes both).
inline void connectLoopbackPair(int& a, int& b) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  socklen_t len = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &len);
  a = ::socket(AF_INET, SOCK_STREAM, 0);
  ::connect(a, reinterpret_cast<sockaddr*>(&address), sizeof address);
  b = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  int one = 1;
  setsockopt(a, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  setsockopt(b, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

/// Receives exactly n bytes into p; false when the peer closed or failed.
inline bool receiveAll(int socket, uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t r = ::recv(socket, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}
