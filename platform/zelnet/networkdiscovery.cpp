// NetworkManager: discovery. Servers registered here bind a port of the
// discovery range, announce themselves to the clients' announcement ports
// and answer probes; clients listen on an announcement port, probe the range
// every round and keep the list of available servers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/zelnet/networkmanagerimpl.h"

namespace Korvalis::ZEL {

using namespace Wire;
using Impl = NetworkManager::Impl;

// Keeps an open socket as it is, so start and each probeRound can call this freely. Every failure
// leaves probeFd at -1, and the next call tries again from the beginning.
bool Impl::openProbeSocket() {
  if (probeFd >= 0) return true;
  probeFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probeFd < 0) return false;
  int one = 1;
  // Without it every probe to a broadcast address is refused: a client
  // that started anyway would look for servers and never find one.
  if (setsockopt(probeFd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
    // Saved first, because close may overwrite errno before the report line uses it.
    const int error = errno;
    ::close(probeFd);
    probeFd = -1;
    self->report("cannot look for servers: the discovery socket may not broadcast (errno %d)", error);
    return false;
  }
  // Every server of the range answers a probe at once: the socket holds all
  // their answers until the pump reads them (as far as the system allows),
  // else the ones that did not fit count as missed and a large rig of
  // speakers comes and goes.
  const int answers = int(settings.portCount) * int(kAnswerBufferPerServer);
  int held = 0;
  socklen_t heldLen = sizeof held;
  // The buffer is only ever raised: a default that is already large enough stays.
  if (getsockopt(probeFd, SOL_SOCKET, SO_RCVBUF, &held, &heldLen) == 0 && held < answers)
    setsockopt(probeFd, SOL_SOCKET, SO_RCVBUF, &answers, sizeof answers);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // With a loopback discovery address the client stays on loopback too; otherwise it must hear
  // answers on whichever interface they arrive.
  local.sin_addr = isLoopback(discoveryAddr) ? discoveryAddr : in_addr{htonl(INADDR_ANY)};
  uint16_t announcePort = 0;
  // The bind itself tests whether a port is free, and the first success ends the loop. With the
  // default range the first client on a host gets 29934, the next 29935, and a seventeenth finds
  // none.
  for (uint32_t i = 0; i < settings.clientPortCount && !announcePort; ++i) {
    local.sin_port = htons(uint16_t(clientPortBase() + i));
    if (::bind(probeFd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) announcePort = ntohs(local.sin_port);
  }
  if (!announcePort) {
    if (settings.clientPortCount)
      self->report("no free announcement port in %u..%u: servers that start are seen at the next probe round",
                   unsigned(clientPortBase()), unsigned(clientPortBase() + settings.clientPortCount - 1));
    // Port 0 lets the system choose. Probes still work from there, since servers answer to the
    // sender's port; only the unasked announcements of new servers do not reach this client.
    local.sin_port = 0;
    if (::bind(probeFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(probeFd);
      probeFd = -1;
      return false;
    }
  }
  probeNonce = random();
  return true;
}

// Sends the same bytes to a run of neighbouring ports at discoveryAddr. The caller must keep
// firstPort + count within 65536, which the clamps in the NetworkManager constructor see to.
void Impl::sendToPorts(int fd, uint16_t firstPort, uint32_t count, const void* data, size_t size) {
  if (fd < 0 || count == 0) return;
  std::vector<sockaddr_in> to(count);
  std::vector<mmsghdr> messages(count);
  iovec part{const_cast<void*>(data), size};
  for (uint32_t i = 0; i < count; ++i) {
    to[i].sin_family = AF_INET;
    to[i].sin_addr = discoveryAddr;
    to[i].sin_port = htons(uint16_t(firstPort + i));
    // The headers keep pointers into the vector of addresses, so both vectors are sized before the
    // loop and must not grow afterwards.
    messages[i].msg_hdr.msg_name = &to[i];
    messages[i].msg_hdr.msg_namelen = sizeof to[i];
    messages[i].msg_hdr.msg_iov = &part;
    messages[i].msg_hdr.msg_iovlen = 1;
  }
  // A datagram the kernel refuses is skipped, not retried: discovery is
  // repeated by the probe rounds anyway.
  for (uint32_t sent = 0; sent < count;) {
    const int n = ::sendmmsg(fd, messages.data() + sent, count - sent, MSG_DONTWAIT);
    // sendmmsg fails only when the first message left is refused. Of 64 messages, a call may send
    // 10; if the next returns -1, message 11 is skipped and sending goes on from sent = 11. Each
    // turn advances by at least one, so the loop ends.
    sent += n > 0 ? uint32_t(n) : 1;
  }
}

// Starts a round: clears the answered flags, sends the probes and sets evaluateRound for half an
// interval later, 500 ms with the default of 1000. Called again before that, it restarts the
// round, and the one cut short counts no misses.
void Impl::probeRound() {
  const int64_t t = self->now();
  // Moved on before the early return, so a round that cannot run does not leave a deadline that is
  // already past.
  nextProbeAt = t + settings.probeIntervalMs;
  if (!started || suspended || !wantsDiscovery() || !openProbeSocket()) return;
  bool anyAvailable = false;
  for (auto& [id, r] : remotes) {
    // Cleared before the probes leave, so that only what arrives from now on counts as an answer
    // to this round.
    r.answered = false;
    anyAvailable = anyAvailable || r.available;
  }
  // Only a server seen can be missed: with none, the round needs no
  // evaluation, and an idle client sleeps until its next probe.
  if (anyAvailable) evaluateAt = t + std::max<int64_t>(1, settings.probeIntervalMs / 2);
  ProbeDatagram p{kMagic, kVersion, kDatagramProbe, probeNonce};
  sendToPorts(probeFd, settings.portBase, settings.portCount, &p, sizeof p);
}

// Ends the round probeRound began. With missedRounds at 3, a silent server counts 1, 2 and is
// dropped at 3; one answer in between puts it back to 0.
void Impl::evaluateRound() {
  // Zero means that no evaluation is pending.
  evaluateAt = 0;
  // Ids are collected first and listeners called after the loop, because a callback may change
  // remotes and invalidate the iteration.
  std::vector<uint32_t> gone;
  for (auto& [id, r] : remotes) {
    if (!r.available) continue;
    if (r.answered) {
      r.missed = 0;
    } else if (++r.missed >= settings.missedRounds) {
      // Cleared before the listeners hear of it, so getServerRecord already refuses the server
      // during their callbacks.
      r.available = false;
      gone.push_back(id);
    }
  }
  // The entries stay in the map while the listeners run. The next loop looks each one up again,
  // since a callback may have removed it or made it available.
  for (uint32_t id : gone) announceUnavailable(id, "no answer to the last probes");
  // Forgotten once gone: answers from anybody must not pile up.
  for (uint32_t id : gone)
    if (auto it = remotes.find(id); it != remotes.end() && !it->second.available) remotes.erase(it);
}

// Tells the lines about servers coming and going from other reports: "server 17 available: x"
// matches, "server 17 registered: x" does not. The wording here and in those two methods must
// change together.
bool isDiscoveryReport(const char* text) {
  // The forms of announceAvailable and announceUnavailable below.
  if (!text || std::strncmp(text, "server ", 7) != 0) return false;
  const char* at = text + 7;
  // At least one digit is required; without this check the digit loop would also accept a line
  // with no id.
  if (*at < '0' || *at > '9') return false;
  while (*at >= '0' && *at <= '9') ++at;
  // The lengths 12 and 14 cover the words with their spaces and colon but not the terminator, so
  // any text may follow.
  return std::strncmp(at, " available: ", 12) == 0 || std::strncmp(at, " unavailable: ", 14) == 0;
}

void Impl::announceAvailable(const Remote& r) {
  const uint32_t id = r.id;
  // Local copies keep the pointers in info valid through every callback, whatever a listener does
  // to the object behind r. They end with this call, so a listener must copy what it wants to
  // keep.
  const std::string model = r.model, type = r.deviceType, cls = r.classId, serial = r.serial;
  const uint32_t flags = r.flags;
  self->report("server %u available: %s (type %s, serial %s) at %s:%u", id, model.c_str(), type.c_str(), serial.c_str(),
               r.address.c_str(), unsigned(r.tcpPort));
  ServerInfo info{sizeof(ServerInfo), model.c_str(), type.c_str(), cls.c_str(), serial.c_str(), flags};
  // Walks a copy, so listeners may add or remove listeners from the callback. The lookup skips one
  // that was removed meanwhile: if the first listener removes the second, the second is not
  // called. One added meanwhile waits for the next event.
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
    if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end())
      l->serverAvailable(id, info);
}

// The callers here update remotes first, so a listener that asks for the record sees the new
// state. The reason goes to the report line only.
void Impl::announceUnavailable(uint32_t id, const char* why) {
  self->report("server %u unavailable: %s", id, why);
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
    if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end()) l->serverUnavailable(id);
}

// Passes only the id and writes no report line; a listener gets the new details through
// getServerRecord.
void Impl::announceChanged(uint32_t id) {
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
    if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end()) l->serverChanged(id);
}

void Impl::readProbeSocket() {
  if (probeFd < 0) return;
  // The limit keeps a flood of datagrams from holding the caller here; what is left stays queued
  // for the next call.
  for (int budget = 0; budget < 1024; ++budget) {
    // An announcement is 24 bytes of numbers and 248 of text, 272 in all. A datagram longer than
    // the buffer is cut to 512 bytes and still fails the exact size checks.
    alignas(8) uint8_t buf[512];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = ::recvfrom(probeFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
    // An empty queue ends the loop, and so does any other error. An empty datagram gives 0 instead
    // and is dropped as malformed.
    if (n < 0) break;
    handleDiscoveryAnswer(buf, size_t(n), from);
    // A listener called from the handler may have stopped the manager, so both are checked before
    // the next read.
    if (probeFd < 0 || !started) break;
  }
}

bool Impl::fromDiscoveryPort(const sockaddr_in& from) const {
  const uint32_t port = ntohs(from.sin_port);
  // The first test keeps the unsigned subtraction from wrapping. With base 29870 and 64 ports,
  // 29933 gives offset 63 and passes, while 29934 gives 64 and is refused.
  if (port < settings.portBase || port - settings.portBase >= settings.portCount) return false;
  if (from.sin_addr.s_addr == discoveryAddr.s_addr) return true;
  // "Any address" as the discovery address reaches the servers of this host.
  return discoveryAddr.s_addr == htonl(INADDR_ANY) && isLoopback(from.sin_addr);
}

// Sorts a datagram by source, then by exact size and header: a goodbye, or else a complete
// announcement. Listeners run at several points in here, and after each of them an iterator or
// reference into remotes must be looked up again.
void Impl::handleDiscoveryAnswer(const uint8_t* buf, size_t n, const sockaddr_in& from) {
  const std::string source = addressText(from);
  const uint16_t udpPort = ntohs(from.sin_port);
  // Servers speak only from the discovery ports of the discovery address:
  // whatever else arrives is nobody's announcement, and must not lead the
  // client to connect anywhere.
  if (!fromDiscoveryPort(from)) {
    self->report("dropped a discovery datagram from %s:%u: not a discovery port", source.c_str(), unsigned(udpPort));
    return;
  }
  if (n == sizeof(GoodbyeDatagram)) {
    GoodbyeDatagram g;
    std::memcpy(&g, buf, sizeof g);
    if (g.magic == kMagic && g.version == kVersion && g.kind == kDatagramGoodbye) {
      auto it = remotes.find(g.serverId);
      // A goodbye counts only for the incarnation and port on record. A late one from an earlier
      // run carries another bootNonce and must not end the server that has since started again.
      if (it != remotes.end() && it->second.available && it->second.bootNonce == g.bootNonce &&
          it->second.udpPort == udpPort) {
        it->second.available = false;
        announceUnavailable(g.serverId, "it said goodbye");
        if (auto again = remotes.find(g.serverId); again != remotes.end() && !again->second.available)
          remotes.erase(again);
      }
      // A goodbye for an unknown or already forgotten server is normal, as one client may receive
      // two of them, so it is ignored without a report.
      return;
    }
  }
  AnnounceDatagram a;
  if (n != sizeof a) {
    self->report("dropped a malformed discovery datagram from %s", source.c_str());
    return;
  }
  std::memcpy(&a, buf, sizeof a);
  // registerServer hands out neither a zero id nor a zero TCP port. The text fields must end
  // inside their arrays before they are read as strings.
  if (a.magic != kMagic || a.version != kVersion || a.kind != kDatagramAnnounce || a.serverId == 0 || a.tcpPort == 0 ||
      !isTerminated(a.model) || !isTerminated(a.deviceType) || !isTerminated(a.classId) || !isTerminated(a.serial) ||
      !isTerminated(a.hostName)) {
    self->report("dropped a malformed discovery datagram from %s", source.c_str());
    return;
  }
  // One server per discovery port: a new id on a port means that the server
  // which held it before is gone. This also bounds what anybody on the
  // discovery address can make a client keep.
  for (auto& [id, r] : remotes) {
    if (r.udpPort != udpPort || id == a.serverId) continue;
    // Copied, because id refers into the map entry that the erase destroys.
    const uint32_t gone = id;
    const bool wasAvailable = r.available;
    remotes.erase(gone);
    if (wasAvailable) announceUnavailable(gone, "another server took its discovery port");
    if (!started) return;  // a listener stopped the manager
    // The erase has invalidated the iteration, and no second entry can hold this port, so the
    // search ends here.
    break;
  }
  Remote fresh;
  fresh.id = a.serverId;
  fresh.available = true;
  // Any announcement counts as an answer to the current round, including one sent unasked when a
  // server registers.
  fresh.answered = true;
  fresh.address = source;
  fresh.udpPort = udpPort;
  fresh.tcpPort = a.tcpPort;
  fresh.bootNonce = a.bootNonce;
  fresh.flags = a.flags;
  fresh.model = std::string(readText(a.model));
  fresh.deviceType = std::string(readText(a.deviceType));
  fresh.classId = std::string(readText(a.classId));
  fresh.serial = std::string(readText(a.serial));
  fresh.hostName = std::string(readText(a.hostName));
  // Looked up only now, since the listeners called above may have changed the map.
  auto it = remotes.find(a.serverId);
  if (it == remotes.end() || !it->second.available) {
    // Stored before it is announced, so a listener can fetch the record at once. The local object
    // is passed on, as the map entry may vanish during a callback.
    remotes[a.serverId] = fresh;
    announceAvailable(fresh);
    return;
  }
  Remote& r = it->second;
  if (r.bootNonce != fresh.bootNonce) {
    // The same id from a new incarnation: the old one is gone.
    r = fresh;
    // Listeners see the server go and come back, so state tied to the old incarnation ends. From
    // here r may dangle and only fresh is used.
    announceUnavailable(fresh.id, "it started again");
    // A listener may have emptied the list in the callback before; then there is nothing left to
    // announce.
    if (remotes.count(fresh.id)) announceAvailable(fresh);
    return;
  }
  // Compared before the record is overwritten. A field added to the announcement must be added
  // here too, or its changes go unnoticed.
  const bool changed = r.address != fresh.address || r.udpPort != fresh.udpPort || r.tcpPort != fresh.tcpPort ||
                       r.flags != fresh.flags || r.model != fresh.model || r.deviceType != fresh.deviceType ||
                       r.classId != fresh.classId || r.serial != fresh.serial || r.hostName != fresh.hostName;
  // Assigned even when nothing changed, because this is what sets answered for evaluateRound.
  r = fresh;
  if (changed) announceChanged(fresh.id);
}

// Asked anew for each announcement, so a name given to setLocalName shows from the next answer on.
// Empty when no name is set and the system gives none.
std::string Impl::announcedHostName() const {
  if (!localName.empty()) return localName;
  // Zero-filled with the last byte held back, so a name that is cut short still ends.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

void Impl::readServerSocket(LocalServer& s) {
  for (int budget = 0; budget < 1024 && s.udpFd >= 0; ++budget) {
    alignas(8) uint8_t buf[512];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = ::recvfrom(s.udpFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0) break;
    ProbeDatagram p;
    if (size_t(n) != sizeof p) {
      self->report("dropped a malformed discovery datagram from %s", addressText(from).c_str());
      continue;
    }
    std::memcpy(&p, buf, sizeof p);
    if (p.magic != kMagic || p.version != kVersion || p.kind != kDatagramProbe) {
      self->report("dropped a malformed discovery datagram from %s", addressText(from).c_str());
      continue;
    }
    const int64_t t = self->now();
    // Old entries go before the size is checked, so that clients long silent do not take the room
    // of current ones.
    for (auto it = s.probers.begin(); it != s.probers.end();)
      it = t - it->second.second > kProberMemoryMs ? s.probers.erase(it) : std::next(it);
    // With the table full the probe is still answered; the client is just not remembered. The key
    // includes the port, so two clients on one host count separately.
    if (s.probers.size() < kMaxProbers)  // only whom a goodbye is owed to
      s.probers[addressText(from) + ":" + std::to_string(ntohs(from.sin_port))] = {from, t};
    const AnnounceDatagram a = announcementOf(s);
    ::sendto(s.udpFd, &a, sizeof a, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&from), sizeof from);
  }
}

AnnounceDatagram Impl::announcementOf(const LocalServer& s) const {
  // Zeroed, so the fields not set below do not carry leftover memory onto the wire.
  AnnounceDatagram a{};
  a.magic = kMagic;
  a.version = kVersion;
  a.kind = kDatagramAnnounce;
  a.serverId = s.id;
  a.tcpPort = s.tcpPort;
  a.bootNonce = s.bootNonce;
  a.flags = s.flags;
  copyText(a.model, s.model);
  copyText(a.deviceType, s.deviceType);
  copyText(a.classId, s.classId);
  copyText(a.serial, s.serial);
  copyText(a.hostName, announcedHostName());
  return a;
}
// ---------------------------------------------------------------------------

void NetworkManager::setLocalName(const char* name) {
  std::string n = name ? name : "";
  // 63 bytes and the terminator fill the 64-byte hostName field of an announcement.
  if (n.size() > 63) n.resize(63);
  d->localName = n;
}

int32_t NetworkManager::addServerListener(IServerListener* listener) {
  auto& v = d->serverListeners;
  if (!listener || std::find(v.begin(), v.end(), listener) != v.end()) return -1;
  // Asked before the listener is added, as it tells whether discovery was already wanted.
  const bool first = !d->wantsDiscovery();
  v.push_back(listener);
  if (first && d->started) d->probeRound();
  return 0;
}

int32_t NetworkManager::removeServerListener(IServerListener* listener) {
  auto& v = d->serverListeners;
  auto it = std::find(v.begin(), v.end(), listener);
  if (it == v.end()) return -1;
  v.erase(it);
  return 0;
}

int32_t NetworkManager::getServerRecord(uint32_t serverId, ServerRecord& record) {
  // The caller states the size of its record; a smaller one would be written past its end.
  if (record.size < int32_t(sizeof(ServerRecord))) return -1;
  auto it = d->remotes.find(serverId);
  if (it == d->remotes.end() || !it->second.available) return -1;
  const auto& r = it->second;
  in_addr a{};
  inet_pton(AF_INET, r.address.c_str(), &a);
  record.locality = isLoopback(a) ? 1 : 0;
  writeText(record.address, r.address);
  writeText(record.hostName, r.hostName);
  record.port = r.tcpPort;
  record.padding = 0;
  return 0;
}

// Success means that the manager is started, not that probes went out: while suspended, the round
// returns without sending.
int32_t NetworkManager::rescan(int32_t) {
  if (!d->started) return -1;
  d->probeRound();
  return 0;
}

void NetworkManager::resume(int32_t) {
  if (!d->suspended) return;
  d->suspended = false;
  // The pause must not count against a server: one with 2 of 3 misses before it would be dropped
  // at the first lost answer after it.
  for (auto& [id, r] : d->remotes) r.missed = 0;
  if (d->started) d->probeRound();
}

void NetworkManager::suspend(int32_t) {
  d->suspended = true;
  // No probes go out while suspended, so a pending evaluation is cancelled and known servers stay
  // available.
  d->evaluateAt = 0;
}

int32_t NetworkManager::registerServer(uint32_t& serverId, IEventHandler* handler,
                                       const ServerRegistration& registration, int32_t) {
  // Set first, so every failure below leaves the caller with id 0.
  serverId = 0;
  if (!d->started || !handler) return -1;
  // The handler is the key unregisterServer searches by, so it can stand for one server only.
  for (auto& s : d->servers)
    if (s->handler == handler) return -1;
  auto s = std::make_unique<Impl::LocalServer>();
  s->handler = handler;
  auto text = [](const char* t, size_t max) {
    std::string v = t ? t : "";
    if (v.size() > max) v.resize(max);
    return v;
  };
  // Each limit leaves one byte for the terminator in the announcement's fields of 64, 16, 40 and
  // 64 bytes.
  s->model = text(registration.model, 63);
  s->deviceType = text(registration.deviceType, 15);
  s->classId = text(registration.classId, 39);
  s->serial = text(registration.serial, 63);
  s->flags = registration.flags;
  // The first free port of the range: binding it is what keeps two servers
  // on this host apart, and its index goes into the id.
  uint32_t index = 0;
  for (; index < d->settings.portCount; ++index) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = d->discoveryAddr;
    a.sin_port = htons(uint16_t(d->settings.portBase + index));
    // The failing bind is the test for a taken port, also across processes, so the socket must not
    // be given address reuse.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      s->udpFd = fd;
      s->udpPort = uint16_t(d->settings.portBase + index);
      break;
    }
    ::close(fd);
  }
  if (s->udpFd < 0) {
    report(
        "discovery ports %u..%u are all taken: no room for another server on %s (ZELNET_PORT_BASE and "
        "ZELNET_PORT_COUNT choose another range)",
        unsigned(d->settings.portBase), unsigned(d->settings.portBase + d->settings.portCount - 1),
        d->settings.discoveryAddress.c_str());
    return -1;
  }
  s->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = d->tcpBindAddr;
  // The system picks the TCP port; getsockname reads it back below, as clients learn it only from
  // the announcement.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (s->listenFd < 0 || ::bind(s->listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(s->listenFd, 64) != 0 || getsockname(s->listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s->listenFd >= 0) ::close(s->listenFd);
    ::close(s->udpFd);
    return -1;
  }
  s->tcpPort = ntohs(a.sin_port);
  do {
    const uint32_t high = d->random() & 0xFFFFFFu;
    // The index fits the low byte because portCount is at most 256. With high 0x00ABCD and index 5
    // the id is 0x00ABCD05, so servers on different ports of the range cannot share one.
    s->id = (high << 8) | (index & 0xFF);
  } while ((s->id >> 8) == 0 || d->serverById(s->id));
  do s->bootNonce = d->random();
  while (s->bootNonce == 0);
  serverId = s->id;
  // Clients already running hear of it at once.
  const AnnounceDatagram announcement = d->announcementOf(*s);
  // Sent from the discovery socket, because clients drop announcements from any other port. Id,
  // nonce and TCP port must be final by now.
  d->sendToPorts(s->udpFd, d->clientPortBase(), d->settings.clientPortCount, &announcement, sizeof announcement);
  // Which of several devices on this host is which, for whoever reads the console.
  report("server %u registered: model %s, serial %s, discovery port %u, TCP port %u", unsigned(s->id), s->model.c_str(),
         s->serial.c_str(), unsigned(s->udpPort), unsigned(s->tcpPort));
  d->servers.push_back(std::move(s));
  return 0;
}

int32_t NetworkManager::unregisterServer(IEventHandler* handler) {
  for (auto it = d->servers.begin(); it != d->servers.end(); ++it) {
    Impl::LocalServer& s = **it;
    if (s.handler != handler) continue;
    GoodbyeDatagram g{kMagic, kVersion, kDatagramGoodbye, s.id, s.bootNonce};
    // Clients outside the announcement ports can be told only this way. One that is reached twice
    // ignores the second goodbye.
    for (auto& [key, prober] : s.probers)
      ::sendto(s.udpFd, &g, sizeof g, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&prober.first),
               sizeof prober.first);
    d->sendToPorts(s.udpFd, d->clientPortBase(), d->settings.clientPortCount, &g, sizeof g);
    for (auto& c : d->connections)
      if (c->serverSide && c->serverId == s.id) {
        d->flush(*c);
        // Marked rather than erased, so whoever is walking the connections further up keeps valid
        // iterators.
        c->dead = c->closedByUs = true;
      }
    d->files->onServerRemoved(s.id);
    // Unwatched while still open: once closed, the number may be given to another socket.
    d->unwatch(s.udpFd, s.udpWatch);
    d->unwatch(s.listenFd, s.listenWatch);
    ::close(s.udpFd);
    ::close(s.listenFd);
    d->servers.erase(it);
    return 0;
  }
  return -1;
}

// The text belongs to the server and lasts until it is unregistered. A server without a serial
// gives an empty string, not null, which isRegisteredServer relies on.
const char* NetworkManager::serverSerial(uint32_t serverId) const {
  for (auto& s : d->servers)
    if (s->id == serverId) return s->serial.c_str();
  return nullptr;
}

bool NetworkManager::isRegisteredServer(uint32_t serverId) const { return serverSerial(serverId) != nullptr; }
}  // namespace Korvalis::ZEL
