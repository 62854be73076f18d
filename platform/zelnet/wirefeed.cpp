/*
 * Drives a network manager with bytes handed in by the caller instead of read from a socket. The
 * constructor builds one connection by hand, in the device's or the client's role, and feedStream
 * and takeOutput rely on it staying first in the manager's list. feedDatagram goes past the
 * connection, straight to the discovery code.
 */
#include "platform/zelnet/wirefeed.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/zelnet/networkmanagerimpl.h"

namespace Korvalis::ZEL {

namespace {

void dropReport(void*, const char*) {}

}  // namespace

WireFeed::WireFeed(Side side, IEventHandler& handler) {
  manager_.setReportFunction(dropReport, nullptr);
  NetworkManager::Impl& d = *manager_.d;
  auto c = std::make_unique<NetworkManager::Impl::Connection>();
  c->id = d.nextConnectionId++;
  c->serverId = kServerId;
  c->address = "127.0.0.1";
  c->local = true;
  c->createdAt = manager_.now();
  // Either role needs a counterpart for kServerId that leads to the handler: a local server on the
  // device side, a link with that server open on the client side.
  if (side == Side::kDevice) {
    auto server = std::make_unique<NetworkManager::Impl::LocalServer>();
    server->id = kServerId;
    server->handler = &handler;
    d.servers.push_back(std::move(server));
    c->serverSide = true;
  } else {
    NetworkManager::Impl::Link& link = d.links[kLinkId];
    link.handler = &handler;
    link.openServers.insert(kServerId);
    ++d.linksVersion;
  }
  d.connections.push_back(std::move(c));
}

WireFeed::~WireFeed() = default;

bool WireFeed::feedStream(const void* bytes, size_t length) {
  NetworkManager::Impl& d = *manager_.d;
  NetworkManager::Impl::Connection& c = *d.connections.front();
  if (c.dead) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  c.in.insert(c.in.end(), p, p + length);
  d.inputArrived(c, false);
  // One call stands for as many passes as its frames take.
  while (c.held && !c.dead) d.resumeHeldInput();
  return !c.dead;
}

std::vector<uint8_t> WireFeed::takeOutput() {
  NetworkManager::Impl::Connection& c = *manager_.d->connections.front();
  // Bytes before outOff are left out. The offset is reset together with the buffer, or the next
  // call would start past its end.
  std::vector<uint8_t> out(c.out.begin() + std::ptrdiff_t(c.outOff), c.out.end());
  c.out.clear();
  c.outOff = 0;
  return out;
}

void WireFeed::feedDatagram(const void* bytes, size_t length, uint16_t portOffset) {
  // Longer datagrams are cut to 512 bytes; the copy also gives the record an 8-byte alignment that
  // the caller's bytes may lack.
  alignas(8) uint8_t buffer[512];
  const size_t n = std::min(length, sizeof buffer);
  if (n) std::memcpy(buffer, bytes, n);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  // The sender's port is made up: portBase 29870 with offset 3 appears as 29873.
  from.sin_port = htons(uint16_t(manager_.d->settings.portBase + portOffset));
  from.sin_addr = manager_.d->discoveryAddr;
  manager_.d->handleDiscoveryAnswer(buffer, n, from);
}

}  // namespace Korvalis::ZEL
