#pragma once
// A slow link for the transfer benches: a relay between a client and the
// servers of a discovery range, on threads of the bench process. It answers
// the client's probes on a discovery port of its own with the servers'
// announcements, each pointing at a TCP port of the relay instead of the
// server's, and carries every connection made there to the server, each
// direction paced to a bit rate (as a link of that speed would).
//
//   PacedRelay relay;
//   if (relay.start(relayPort, plindorBase, plindorCount, 100e6)) ... // client: portBase = relayPort, portCount = 1
//   relay.stop();

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PacedRelay {
 public:
  PacedRelay() = default;
  PacedRelay(const PacedRelay&) = delete;
  PacedRelay& operator=(const PacedRelay&) = delete;
  ~PacedRelay() { stop(); }

  /// Listens for probes on 127.0.0.1:relayPort and relays the servers on
  /// serverBase .. serverBase + serverCount - 1. False when the port cannot
  /// be had.
  bool start(uint16_t relayPort, uint16_t serverBase, uint16_t serverCount, double bitsPerSecond) {
    serverBase_ = serverBase;
    serverCount_ = serverCount;
    bytesPerSecond_ = bitsPerSecond / 8;
    udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = loopback(relayPort);
    if (udp_ < 0 || ::bind(udp_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return false;
    threads_.emplace_back([this] { discovery(); });
    return true;
  }

  /// Ends every thread and closes every socket.
  void stop() {
    stopping_ = true;
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::thread& t : threads_) t.join();
      threads_.clear();
    }
    if (udp_ >= 0) ::close(udp_);
    udp_ = -1;
    for (auto& [server, listener] : listeners_) ::close(listener.fd);
    listeners_.clear();
  }

 private:
  // A server's announcement datagram, and where in it its TCP port is
  // (16 bits, little-endian, as the network library lays it out).
  static constexpr size_t kAnnouncementSize = 272;
  static constexpr size_t kTcpPortAt = 12;

  struct Listener {
    int fd = -1;
    uint16_t port = 0;
  };

  static sockaddr_in loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  bool readable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 50) > 0;
  }

  // Probes go to every server port; announcements come back with the relay's
  // TCP port for that server.
  void discovery() {
    sockaddr_in client{};
    bool haveClient = false;
    while (!stopping_) {
      if (!readable(udp_)) continue;
      alignas(8) uint8_t buf[512];
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = ::recvfrom(udp_, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
      if (n <= 0) continue;
      const uint16_t port = ntohs(from.sin_port);
      if (port >= serverBase_ && port < serverBase_ + serverCount_) {
        if (!haveClient) continue;
        if (size_t(n) == kAnnouncementSize) {
          uint16_t serverTcp = 0;
          std::memcpy(&serverTcp, buf + kTcpPortAt, 2);
          const uint16_t relayed = listenerFor(serverTcp);
          if (!relayed) continue;
          std::memcpy(buf + kTcpPortAt, &relayed, 2);
        }
        (void)::sendto(udp_, buf, size_t(n), 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
      } else {
        client = from;
        haveClient = true;
        for (uint16_t i = 0; i < serverCount_; ++i) {
          const sockaddr_in to = loopback(uint16_t(serverBase_ + i));
          (void)::sendto(udp_, buf, size_t(n), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
      }
    }
  }

  // The relay's TCP port for a server's; 0 when none can be had.
  uint16_t listenerFor(uint16_t serverPort) {
    auto it = listeners_.find(serverPort);
    if (it != listeners_.end()) return it->second.port;
    Listener l;
    l.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t length = sizeof a;
    if (l.fd < 0 || ::bind(l.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(l.fd, 8) != 0 ||
        ::getsockname(l.fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
      if (l.fd >= 0) ::close(l.fd);
      return 0;
    }
    l.port = ntohs(a.sin_port);
    listeners_[serverPort] = l;
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back([this, fd = l.fd, serverPort] { accepting(fd, serverPort); });
    return l.port;
  }

  void accepting(int listener, uint16_t serverPort) {
    while (!stopping_) {
      if (!readable(listener)) continue;
      const int in = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (in < 0) continue;
      const int out = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in to = loopback(serverPort);
      if (out < 0 || ::connect(out, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(in);
        if (out >= 0) ::close(out);
        continue;
      }
      auto open = std::make_shared<std::atomic<int>>(2);
      std::lock_guard<std::mutex> lock(mutex_);
      threads_.emplace_back([this, in, out, open] { carry(in, out, open); });
      threads_.emplace_back([this, in, out, open] { carry(out, in, open); });
    }
  }

  // Carries what arrives on from to to, no faster than the link's rate; the
  // last of the two directions closes both sockets.
  void carry(int from, int to, std::shared_ptr<std::atomic<int>> open) {
    using Clock = std::chrono::steady_clock;
    std::vector<char> buffer(8192);
    Clock::time_point due = Clock::now();
    while (!stopping_) {
      if (!readable(from)) continue;
      const ssize_t n = ::recv(from, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      if (n < 0) continue;
      // The bytes leave once a link of this rate has carried them after
      // what it carried before (an idle link saves no credit).
      due = std::max(due, Clock::now()) +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(n) / bytesPerSecond_));
      std::this_thread::sleep_until(due);
      bool ok = true;
      for (ssize_t sent = 0; ok && sent < n;) {
        const ssize_t w = ::send(to, buffer.data() + sent, size_t(n - sent), MSG_NOSIGNAL);
        ok = w > 0 || (w < 0 && errno == EINTR);
        if (w > 0) sent += w;
      }
      if (!ok) break;
    }
    ::shutdown(to, SHUT_WR);
    if (--*open == 0) {
      ::close(from);
      ::close(to);
    }
  }

  uint16_t serverBase_ = 0;
  uint16_t serverCount_ = 0;
  double bytesPerSecond_ = 0;
  int udp_ = -1;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::map<uint16_t, Listener> listeners_;
};
