// NetworkManager: links and connections. One TCP connection per client
// process and server carries the links of that process; frames are written
// as they are queued and read as they arrive, and every record is checked
// before it is delivered.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/zelnet/deliverycontext.h"
#include "platform/zelnet/networkmanagerimpl.h"
#include "platform/zelnet/recordlayouts.h"

namespace Korvalis::ZEL {

using namespace Wire;
using Impl = NetworkManager::Impl;

bool Impl::sendNow(Connection& c, const uint8_t* data, size_t size, size_t& sent) {
  while (sent < size) {
    const ssize_t n = ::send(c.fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    kill(c, "send failed", false);
    return false;
  }
  return true;
}

void Impl::flush(Connection& c) {
  if (c.dead || c.connecting || c.fd < 0) return;
  if (!sendNow(c, c.out.data(), c.out.size(), c.outOff)) return;
  if (c.outOff == c.out.size()) {
    c.out.clear();
    c.outOff = 0;
  } else if (c.outOff > 1024 * 1024 && c.outOff * 2 > c.out.size()) {
    c.out.erase(c.out.begin(), c.out.begin() + std::ptrdiff_t(c.outOff));
    c.outOff = 0;
  }
}

bool Impl::queueFrame(Connection& c, uint8_t kind, const void* a, size_t aLen, const void* b, size_t bLen) {
  if (c.dead) return false;
  if (c.out.size() - c.outOff + aLen + bLen > kMaxOutgoing) {
    kill(c, "peer does not read; too much output pending", false);
    return false;
  }
  const uint32_t length = uint32_t(1 + aLen + bLen);
  uint8_t head[5];
  std::memcpy(head, &length, 4);
  head[4] = kind;
  const size_t frameLen = 5 + aLen + bLen;
  // Inside the pump, frames gather and leave together at the pump's end
  // (one system call for a window of file chunks or a run of
  // acknowledgements); outside it, a frame leaves at once.
  if (depth == 0 && c.outOff == c.out.size() && !c.connecting && c.fd >= 0 && frameLen <= kDirectFrame) {
    // Nothing waiting: the frame goes to the socket from here, and only
    // what it does not take now is kept.
    uint8_t frame[kDirectFrame];
    std::memcpy(frame, head, 5);
    std::memcpy(frame + 5, a, aLen);
    if (bLen) std::memcpy(frame + 5 + aLen, b, bLen);
    size_t sent = 0;
    if (!sendNow(c, frame, frameLen, sent)) return false;
    if (sent < frameLen) c.out.insert(c.out.end(), frame + sent, frame + frameLen);
    return true;
  }
  c.out.insert(c.out.end(), head, head + 5);
  c.out.insert(c.out.end(), static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(a) + aLen);
  if (bLen) c.out.insert(c.out.end(), static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + bLen);
  if (depth == 0) {
    flush(c);
  } else if (!c.inOutputOrder) {
    c.inOutputOrder = true;
    outputOrder.push_back(&c);
  }
  return !c.dead;
}

// Queues a record frame, with `receiver` in place of the header's receiver
// and `sender` in place of its sender.
bool Impl::queueRecord(Connection& c, const PacketHeader* packet, uint32_t sender, uint32_t receiver) {
  if (isMessageCode(packet->code)) {
    const auto* m = reinterpret_cast<const MessagePacket*>(packet);
    MessagePacketWire wire{};
    wire.header = m->header;
    wire.header.sender = sender;
    wire.header.receiver = receiver;
    wire.bodyRef = 0;
    wire.length = m->length;
    return queueFrame(c, kFrameRecord, &wire, sizeof wire, m->body, m->length);
  }
  PacketHeader h = *packet;
  h.sender = sender;
  h.receiver = receiver;
  const auto* rest = reinterpret_cast<const uint8_t*>(packet) + sizeof(PacketHeader);
  return queueFrame(c, kFrameRecord, &h, sizeof h, rest, packet->size - sizeof(PacketHeader));
}

// Checks a record handed to us for sending; null when sound.
const char* Impl::checkOutgoing(const PacketHeader* packet) {
  if (!packet) return "no record";
  if (isMessageCode(packet->code)) {
    const auto* m = reinterpret_cast<const MessagePacket*>(packet);
    if (m->header.size != kMessageRecordSize) return "message record size is not 24";
    if (m->length > kMaxMessageBody) return "message body over the cap";
    if (m->length && !m->body) return "message record without body";
    return nullptr;
  }
  const uint32_t size = packet->size;
  if (size < sizeof(PacketHeader) || size > kLargestFixedRecord) return "record size out of range";
  return checkFixedRecord(packet, size);
}

Impl::Connection* Impl::ensureClientConnection(uint32_t serverId) {
  if (Connection* c = clientConnection(serverId)) {
    c->graceUntil = 0;
    return c;
  }
  auto it = remotes.find(serverId);
  if (it == remotes.end() || !it->second.available) return nullptr;
  const Remote& r = it->second;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(r.tcpPort);
  inet_pton(AF_INET, r.address.c_str(), &to.sin_addr);
  auto c = std::make_unique<Connection>();
  c->id = nextConnectionId++;
  c->fd = fd;
  c->serverId = serverId;
  c->address = r.address;
  c->port = r.tcpPort;
  c->createdAt = self->now();
  c->local = isLoopback(to.sin_addr);
  const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  if (rc != 0 && errno != EINPROGRESS) {
    ::close(fd);
    queueError(kErrorConnectionRefused, r.address, r.tcpPort, 0);
    return nullptr;
  }
  c->connecting = rc != 0;
  Connection* raw = c.get();
  connections.push_back(std::move(c));
  HelloFrame hello{kMagic, kVersion, 0, serverId};
  queueFrame(*raw, kFrameHello, &hello, sizeof hello);
  // Links already open to this server (after a reconnect) open again.
  for (auto& [linkId, link] : links)
    if (link.openServers.count(serverId)) {
      LinkFrame lf{linkId, 1};
      queueFrame(*raw, kFrameLink, &lf, sizeof lf);
    }
  return raw->dead ? nullptr : raw;
}

void Impl::queueError(int32_t code, const std::string& address, uint16_t port, uint8_t flag) {
  NetworkErrorInfo info{};
  info.size = sizeof info;
  info.code = code;
  info.port = port;
  info.flag = flag;
  pendingErrors.push_back(info);
  pendingErrorAddresses.push_back(address);
}

void Impl::acceptConnections(LocalServer& s) {
  for (int budget = 0; budget < 64 && s.listenFd >= 0; ++budget) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const int fd = ::accept4(s.listenFd, reinterpret_cast<sockaddr*>(&from), &fromLen, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    size_t accepted = 0;
    for (auto& other : connections) accepted += other->serverSide && !other->dead;
    if (accepted >= kMaxConnections) {
      ::close(fd);
      self->report("refused a connection from %s: too many connections", addressText(from).c_str());
      continue;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->id = nextConnectionId++;
    c->fd = fd;
    c->serverSide = true;
    c->serverId = s.id;
    c->address = addressText(from);
    c->port = ntohs(from.sin_port);
    c->createdAt = self->now();
    sockaddr_in mine{};
    socklen_t mineLen = sizeof mine;
    getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &mineLen);
    c->local = isLoopback(from.sin_addr) || mine.sin_addr.s_addr == from.sin_addr.s_addr;
    connections.push_back(std::move(c));
  }
}

void Impl::readConnection(Connection& c) {
  // Held frames go first; until then the peer waits (and TCP slows it down).
  if (c.dead || c.connecting || c.busy || c.held) return;
  size_t total = 0;
  bool peerClosed = false;
  uint8_t chunk[kReadChunk];  // received into here, so the buffer never zero-fills
  while (total < kMaxReadPerPump) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      c.in.insert(c.in.end(), chunk, chunk + n);
      total += size_t(n);
      if (size_t(n) < sizeof chunk) break;
      // The frames are taken as they come: the buffer then holds little
      // more than one partial frame, instead of growing with a busy
      // stream of records and being given back at every pump.
      parseFrames(c);
      if (c.dead) return;
      if (c.held) break;
      continue;
    }
    if (n == 0) {
      peerClosed = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) kill(c, "receive failed", false);
    break;
  }
  inputArrived(c, peerClosed);
}

void Impl::inputArrived(Connection& c, bool peerClosed) {
  // Whole frames that came before the end are still delivered, those held
  // by the pass's budget in the passes that follow.
  parseFrames(c);
  if (peerClosed && !c.dead) {
    if (c.held)
      c.closedWhileHeld = true;
    else
      kill(c, c.in.size() > c.inOff ? "peer closed in the middle of a frame" : nullptr, false);
  }
  // Every connection may hold a partial frame of up to kMaxFrame bytes, and
  // all of them together at most the bound. When it is passed, the
  // connection holding the most goes (this one on a tie): it is past its
  // share whichever of them it is, so a peer that fills the room cannot get
  // a connection with a little input closed in its place.
  if (c.dead || c.in.size() == c.inOff || bufferedInput() <= settings.maxBufferedInput) return;
  Connection* largest = &c;
  for (const auto& other : connections)
    if (!other->dead && other->in.size() - other->inOff > largest->in.size() - largest->inOff) largest = other.get();
  kill(*largest, "too much input held for all connections together", false);
}

uint64_t Impl::bufferedInput() const {
  uint64_t total = 0;
  for (const auto& c : connections)
    if (!c->dead) total += c->in.size() - c->inOff;
  return total;
}

void Impl::parseFrames(Connection& c) {
  const uint32_t id = c.id;
  ++c.busy;
  while (true) {
    if (c.dead) break;
    const size_t avail = c.in.size() - c.inOff;
    if (avail < 4) break;
    uint32_t length;
    std::memcpy(&length, c.in.data() + c.inOff, 4);
    if (length < 1 || length > kMaxFrame) {
      kill(c, "frame length out of range", false);
      break;
    }
    if (avail < 4 + size_t(length)) break;
    const uint8_t kind = c.in[c.inOff + 4];
    const size_t payloadAt = c.inOff + 5;
    const size_t payloadLen = length - 1;
    const uint64_t cost = decodeCost(c, kind, payloadAt, payloadLen);
    if (c.passCost > 0 && c.passCost + cost > kDecodeBudgetPerPass) {
      c.held = true;
      break;
    }
    c.passCost += cost;
    c.inOff += 4 + size_t(length);
    handleFrame(c, kind, payloadAt, payloadLen);
  }
  --c.busy;
  // The connection object outlives this call (dead ones are reaped at the
  // outermost pump's end), so it is safe to touch here.
  (void)id;
  if (c.inOff == c.in.size()) {
    c.in.clear();
    c.inOff = 0;
    // Emptied, a buffer keeps what a pass of small records needs; what a
    // burst of records, a speaker's whole state or a large frame took goes
    // back (a client with hundreds of speakers kept kilobytes each). Not
    // while an outer pass still reads records out of it.
    if (c.busy == 0 && c.in.capacity() > kKeptEmptyInputCapacity) std::vector<uint8_t>().swap(c.in);
  } else if (c.inOff > 0 && c.busy == 0) {
    c.in.erase(c.in.begin(), c.in.begin() + std::ptrdiff_t(c.inOff));
    c.inOff = 0;
  }
  // A buffer that once held a large frame gives its memory back, so that
  // what connections hold stays near what they buffer.
  if (c.busy == 0 && c.in.capacity() > kKeptInputCapacity && c.in.capacity() > 2 * c.in.size()) c.in.shrink_to_fit();
}

uint64_t Impl::decodeCost(const Connection& c, uint8_t kind, size_t at, size_t len) const {
  if (kind != kFrameRecord || len < sizeof(MessagePacketWire)) return len;
  uint32_t code;
  std::memcpy(&code, c.in.data() + at, sizeof code);
  if (code != kPacketMZ && code != kPacketBZ) return len;
  // Checked against its cap when handled: here only what it may cost.
  const uint64_t body = len - sizeof(MessagePacketWire);
  return std::min<uint64_t>(kMaxMessageBody, body * kMaxInflationRatio);
}

void Impl::resumeHeldInput() {
  // By index: a handler may add connections.
  for (size_t i = 0; i < connections.size(); ++i) {
    Connection& c = *connections[i];
    c.passCost = 0;
    if (!c.held || c.dead || c.busy) continue;
    c.held = false;
    inputArrived(c, std::exchange(c.closedWhileHeld, false));
  }
}

void Impl::handleFrame(Connection& c, uint8_t kind, size_t at, size_t len) {
  const uint8_t* p = c.in.data() + at;
  if (c.serverSide && !c.helloDone) {
    HelloFrame h;
    if (kind != kFrameHello || len != sizeof h) {
      kill(c, "no greeting", false);
      return;
    }
    std::memcpy(&h, p, sizeof h);
    if (h.magic != kMagic || h.version != kVersion || h.serverId != c.serverId) {
      kill(c, "greeting for another server", false);
      return;
    }
    c.helloDone = true;
    return;
  }
  if (kind == kFrameLink && c.serverSide) {
    LinkFrame l{};
    if (len == sizeof l) std::memcpy(&l, p, sizeof l);
    if (len != sizeof l || l.linkId == 0) {
      kill(c, "malformed link frame", false);
      return;
    }
    if (clientIdFor(c, l.linkId) == 0) {
      kill(c, "too many links", false);
      return;
    }
    if (l.open)
      c.openLinks.insert(l.linkId);
    else
      c.openLinks.erase(l.linkId);
    return;
  }
  if (kind != kFrameRecord) {
    kill(c, "unknown frame kind", false);
    return;
  }
  if (len < sizeof(PacketHeader)) {
    kill(c, "record shorter than its header", false);
    return;
  }
  PacketHeader h;
  std::memcpy(&h, p, sizeof h);
  if (isMessageCode(h.code)) {
    MessagePacketWire w;
    if (len < sizeof w) {
      kill(c, "short message record", false);
      return;
    }
    std::memcpy(&w, p, sizeof w);
    if (w.header.size != kMessageRecordSize || w.length != len - sizeof w || w.length > kMaxMessageBody) {
      kill(c, "message record length does not match its body", false);
      return;
    }
    MessagePacket m{};
    m.header = w.header;
    m.body = p + sizeof w;
    m.length = w.length;
    deliver(c, &m.header);
    return;
  }
  if (len > kLargestFixedRecord) {
    kill(c, "record too large", false);
    return;
  }
  alignas(8) uint8_t record[kLargestFixedRecord];
  std::memcpy(record, p, len);
  if (const char* why = checkFixedRecord(record, len)) {
    kill(c, why, false);
    return;
  }
  if (fixedPacketSize(h.code) == 0)  // opaque records: nothing beyond them reads garbage
    std::memset(record + len, 0, sizeof record - len);
  deliver(c, reinterpret_cast<PacketHeader*>(record));
}

// The client id of a link of this connection, given on first sight; 0
// when the connection already carries too many open links. A closed link
// keeps its id for the records sent right after closing it ("Unsubscribe"),
// until the table is full: then the oldest closed link is forgotten, so a
// long-lived connection that opens link after link is served for ever.
uint32_t Impl::clientIdFor(Connection& c, uint32_t linkId) {
  auto it = c.linkToClient.find(linkId);
  if (it != c.linkToClient.end()) return it->second;
  if (c.linkToClient.size() >= kMaxLinksPerConnection) {
    // Link ids grow per client process, so the smallest closed one is the oldest.
    auto closed = std::find_if(c.linkToClient.begin(), c.linkToClient.end(),
                               [&](const auto& entry) { return !c.openLinks.count(entry.first); });
    if (closed == c.linkToClient.end()) return 0;
    clients.erase(closed->second);
    if (files) files->clientGone(closed->second, 1);
    c.linkToClient.erase(closed);
  }
  uint32_t id = linkId;
  if (clients.count(id)) {
    do {
      id = nextFreshClientId++;
      if (nextFreshClientId == 0) nextFreshClientId = 0x10000;
    } while (id == 0 || clients.count(id));
  }
  clients[id] = ClientRoute{c.id, linkId, c.serverId};
  c.linkToClient[linkId] = id;
  return id;
}

void Impl::deliver(Connection& c, PacketHeader* packet) {
  DeliveryContext ctx;
  ctx.manager = self;
  ctx.connectionId = c.id;
  if (c.serverSide) {
    LocalServer* s = serverById(c.serverId);
    if (!s) return;
    if (packet->sender == 0) {
      kill(c, "record without a link id", false);
      return;
    }
    if (packet->receiver != s->id) {
      self->report("dropped a record for server %u on the connection of server %u", packet->receiver, s->id);
      return;
    }
    const uint32_t clientId = clientIdFor(c, packet->sender);
    if (clientId == 0) {
      kill(c, "too many links", false);
      return;
    }
    packet->sender = clientId;
    ctx.deviceSide = true;
    ctx.serverId = s->id;
    ctx.clientId = clientId;
    s->handler->handlePacket(&ctx, packet);
    return;
  }
  if (packet->sender != c.serverId) {
    self->report("dropped a record from %u on the connection of server %u", packet->sender, c.serverId);
    return;
  }
  ctx.serverId = c.serverId;
  if (packet->receiver != 0) {
    auto it = links.find(packet->receiver);
    if (it == links.end()) return;
    ctx.linkId = packet->receiver;
    it->second.handler->handlePacket(&ctx, packet);
    return;
  }
  // Receiver 0 (meters): every link of ours open to that server, as noted
  // on the connection since the links last changed. A handler may open or
  // close links: the ids are copied first (a few fit on the stack, so a
  // record to them allocates nothing) and each is looked up again.
  if (c.linkTargetsVersion != linksVersion) {
    c.linkTargets.clear();
    for (auto& [linkId, link] : links)
      if (link.openServers.count(c.serverId)) c.linkTargets.push_back(linkId);
    c.linkTargetsVersion = linksVersion;
  }
  uint32_t few[8];
  std::vector<uint32_t> many;
  const size_t count = c.linkTargets.size();
  const uint32_t* targets = few;
  if (count <= std::size(few)) {
    std::copy(c.linkTargets.begin(), c.linkTargets.end(), few);
  } else {
    many = c.linkTargets;
    targets = many.data();
  }
  for (size_t i = 0; i < count; ++i) {
    const uint32_t linkId = targets[i];
    auto it = links.find(linkId);
    if (it == links.end() || !it->second.openServers.count(c.serverId)) continue;
    ctx.linkId = linkId;
    it->second.handler->handlePacket(&ctx, packet);
  }
}

void Impl::checkConnecting(Connection& c, short revents) {
  if (!c.connecting || c.dead) return;
  if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
  int err = 0;
  socklen_t errLen = sizeof err;
  getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &errLen);
  if (err != 0) {
    c.connecting = false;
    c.dead = true;
    c.closedByUs = true;  // reported as refused, not as dropped
    queueError(kErrorConnectionRefused, c.address, c.port, 0);
    self->report("connection to %s:%u refused", c.address.c_str(), unsigned(c.port));
    return;
  }
  c.connecting = false;
  flush(c);
}
// ---------------------------------------------------------------------------

int32_t NetworkManager::addErrorListener(IErrorListener* listener) {
  auto& v = d->errorListeners;
  if (!listener || std::find(v.begin(), v.end(), listener) != v.end()) return -1;
  v.push_back(listener);
  return 0;
}

int32_t NetworkManager::removeErrorListener(IErrorListener* listener) {
  auto& v = d->errorListeners;
  auto it = std::find(v.begin(), v.end(), listener);
  if (it == v.end()) return -1;
  v.erase(it);
  return 0;
}

void NetworkManager::simulateErrors() {
  for (auto& [id, r] : d->remotes)
    if (r.available) d->queueError(kErrorConnectionDropped, r.address, r.tcpPort, 1);
}

int32_t NetworkManager::addLinkHandler(uint32_t& linkId, IEventHandler* handler) {
  linkId = 0;
  if (!handler) return -1;
  for (auto& [id, link] : d->links)
    if (link.handler == handler) return -1;
  const bool first = !d->wantsDiscovery();
  linkId = d->nextLinkId++;
  d->links[linkId].handler = handler;
  if (first && d->started) d->probeRound();
  return 0;
}

int32_t NetworkManager::removeLinkHandler(IEventHandler* handler) {
  for (auto it = d->links.begin(); it != d->links.end(); ++it) {
    if (it->second.handler != handler) continue;
    const uint32_t linkId = it->first;
    const std::set<uint32_t> open = it->second.openServers;
    d->links.erase(it);
    ++d->linksVersion;
    for (uint32_t serverId : open)
      if (auto* c = d->clientConnection(serverId)) {
        LinkFrame lf{linkId, 0};
        d->queueFrame(*c, kFrameLink, &lf, sizeof lf);
        d->startGraceIfIdle(*c);
      }
    d->files->endOfLink(linkId, 0);
    return 0;
  }
  return -1;
}

int32_t NetworkManager::openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t) {
  auto it = d->links.find(linkId);
  if (it == d->links.end() || !d->started) return -1;
  if (open) {
    Impl::Connection* c = d->ensureClientConnection(serverId);
    if (!c) return -1;
    if (it->second.openServers.insert(serverId).second) {
      ++d->linksVersion;
      LinkFrame lf{linkId, 1};
      d->queueFrame(*c, kFrameLink, &lf, sizeof lf);
    }
    return 0;
  }
  if (!it->second.openServers.erase(serverId)) return 0;
  ++d->linksVersion;
  if (auto* c = d->clientConnection(serverId)) {
    LinkFrame lf{linkId, 0};
    d->queueFrame(*c, kFrameLink, &lf, sizeof lf);
    d->startGraceIfIdle(*c);
  }
  return 0;
}

int32_t NetworkManager::send(const PacketHeader* packet, int32_t) {
  if (const char* why = d->checkOutgoing(packet)) {
    report("refused to send a record: %s", why);
    return -1;
  }
  if (!d->started || !d->links.count(packet->sender)) return -1;
  Impl::Connection* c = d->ensureClientConnection(packet->receiver);
  if (!c) return -1;
  if (!d->anyLinkOpenTo(c->serverId)) c->graceUntil = now() + d->settings.linkGraceMs;
  return d->queueRecord(*c, packet, packet->sender, packet->receiver) ? 0 : -1;
}

int32_t NetworkManager::defaultHandling(void* context, const PacketHeader* packet) {
  if (packet && (packet->code == kPacketAF || packet->code == kPacketDF || packet->code == kPacketSF)) {
    const DeliveryContext* ctx = asDeliveryContext(context, this);
    if (ctx && ctx->deviceSide) return d->files->filePacket(context, packet);
    return d->files->handleRecord(context, packet);
  }
  return 0;
}

int32_t NetworkManager::unhandledPacket(void* context, const PacketHeader* packet) {
  return defaultHandling(context, packet);
}

int32_t NetworkManager::sendPacket(const PacketHeader* packet, int32_t) {
  if (const char* why = d->checkOutgoing(packet)) {
    report("refused to send a record: %s", why);
    return -1;
  }
  if (!d->serverById(packet->sender)) return -1;
  auto it = d->clients.find(packet->receiver);
  if (it == d->clients.end() || it->second.serverId != packet->sender) return -1;
  Impl::Connection* c = d->connectionById(it->second.connectionId);
  if (!c) return -1;
  if (packet->code == kPacketDF && packet->size == sizeof(FileReplyPacket)) {
    const auto* reply = reinterpret_cast<const FileReplyPacket*>(packet);
    if (reply->status == kFileStatusSubscribed) d->files->onApproved(packet->sender, packet->receiver, reply->tag);
  }
  return d->queueRecord(*c, packet, packet->sender, it->second.linkId) ? 0 : -1;
}

int32_t NetworkManager::sendMeterPacket(const PacketHeader* packet) {
  if (!packet || (packet->code != kPacketBM && packet->code != kPacketSM)) return -1;
  if (const char* why = d->checkOutgoing(packet)) {
    report("refused to send a meter record: %s", why);
    return -1;
  }
  if (!d->serverById(packet->sender)) return -1;
  int32_t count = 0;
  for (size_t i = 0; i < d->connections.size(); ++i) {
    Impl::Connection& c = *d->connections[i];
    if (c.dead || !c.serverSide || c.serverId != packet->sender || c.openLinks.empty()) continue;
    if (d->queueRecord(c, packet, packet->sender, 0)) ++count;
  }
  return count;
}

bool NetworkManager::isLocal(uint32_t clientId) {
  auto it = d->clients.find(clientId);
  if (it == d->clients.end()) return false;
  Impl::Connection* c = d->connectionById(it->second.connectionId);
  return c && c->local;
}
}  // namespace Korvalis::ZEL
