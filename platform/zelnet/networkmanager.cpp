#include "platform/zelnet/networkmanager.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/zelnet/deliverycontext.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/recordlayouts.h"
#include "platform/zelnet/zelnet.h"

namespace Korvalis::ZEL {

namespace {

constexpr uint32_t kMagic = 0x644C455A;  // the bytes "ZELd"
constexpr uint16_t kVersion = 1;
constexpr uint16_t kDatagramProbe = 1;
constexpr uint16_t kDatagramAnnounce = 2;
constexpr uint16_t kDatagramGoodbye = 3;

constexpr uint8_t kFrameHello = 1;
constexpr uint8_t kFrameLink = 2;
constexpr uint8_t kFrameRecord = 3;

constexpr uint32_t kMaxFrame = 1 + kMessageRecordSize + kMaxMessageBody;
constexpr size_t kMaxOutgoing = 64u * 1024u * 1024u;  // a peer that reads nothing is dropped
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kMaxReadPerPump = 4u * 1024u * 1024u;  // fairness between connections
constexpr int64_t kHelloTimeoutMs = 10000;
constexpr int64_t kProberMemoryMs = 30000;
constexpr size_t kMaxConnections = 256;  // accepted connections per manager
constexpr size_t kMaxProbers = 256;      // remembered probers per server
constexpr size_t kMaxLinksPerConnection = 1024;
constexpr size_t kMaxRemotes = 1024;  // servers known at once, client side

struct ProbeDatagram {
  uint32_t magic;
  uint16_t version;
  uint16_t kind;
  uint32_t nonce;
};
static_assert(sizeof(ProbeDatagram) == 12);

struct AnnounceDatagram {
  uint32_t magic;
  uint16_t version;
  uint16_t kind;
  uint32_t serverId;
  uint16_t tcpPort;
  uint16_t reserved;
  uint32_t bootNonce;
  uint32_t flags;
  char model[64];
  char deviceType[16];
  char classId[40];
  char serial[64];
  char hostName[64];
};
static_assert(sizeof(AnnounceDatagram) == 272);

struct GoodbyeDatagram {
  uint32_t magic;
  uint16_t version;
  uint16_t kind;
  uint32_t serverId;
  uint32_t bootNonce;
};
static_assert(sizeof(GoodbyeDatagram) == 16);

struct HelloFrame {
  uint32_t magic;
  uint16_t version;
  uint16_t reserved;
  uint32_t serverId;
};
static_assert(sizeof(HelloFrame) == 12);

struct LinkFrame {
  uint32_t linkId;
  uint32_t open;
};
static_assert(sizeof(LinkFrame) == 8);

int64_t monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string addressText(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

bool isLoopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  writeText(field, text);
}

ReportFunction gProcessReport = nullptr;

void emitReport(ReportFunction function, void* context, const char* text) {
  if (function)
    function(context, text);
  else if (gProcessReport)
    gProcessReport(nullptr, text);
  else
    std::printf("%s\n", text);
}

}  // namespace

// ---------------------------------------------------------------------------

struct NetworkManager::Impl {
  struct Connection {
    uint32_t id = 0;
    int fd = -1;
    bool serverSide = false;
    bool connecting = false;
    bool dead = false;
    bool closedByUs = false;
    bool helloDone = false;
    int busy = 0;
    uint32_t serverId = 0;
    std::string address;  // the peer's address
    uint16_t port = 0;    // client side: the server's TCP port
    bool local = false;
    int64_t createdAt = 0;
    int64_t graceUntil = 0;  // client side: close at this time (0: not in grace)
    std::vector<uint8_t> in;
    size_t inOff = 0;
    std::vector<uint8_t> out;
    size_t outOff = 0;
    // server side
    std::map<uint32_t, uint32_t> linkToClient;
    std::set<uint32_t> openLinks;
  };

  struct LocalServer {
    uint32_t id = 0;
    IEventHandler* handler = nullptr;
    int udpFd = -1;
    uint16_t udpPort = 0;
    int listenFd = -1;
    uint16_t tcpPort = 0;
    uint32_t bootNonce = 0;
    uint32_t flags = 0;
    std::string model, deviceType, classId, serial;
    std::map<std::string, std::pair<sockaddr_in, int64_t>> probers;  // by "addr:port"
  };

  struct Remote {
    uint32_t id = 0;
    bool available = false;
    bool answered = false;
    int missed = 0;
    std::string address;
    uint16_t tcpPort = 0;
    uint32_t bootNonce = 0;
    uint32_t flags = 0;
    std::string model, deviceType, classId, serial, hostName;
  };

  struct Link {
    IEventHandler* handler = nullptr;
    std::set<uint32_t> openServers;
  };

  struct ClientRoute {
    uint32_t connectionId = 0;
    uint32_t linkId = 0;
    uint32_t serverId = 0;
  };

  NetworkManager* self = nullptr;
  Settings settings;
  ReportFunction reportFunction = nullptr;
  void* reportContext = nullptr;
  std::unique_ptr<FileTransferManager> files;
  std::mt19937 random{std::random_device{}()};

  bool started = false;
  bool suspended = false;
  int depth = 0;
  bool stopPending = false;
  std::string localName;
  in_addr discoveryAddr{};
  in_addr tcpBindAddr{};

  // client side
  int probeFd = -1;
  uint32_t probeNonce = 0;
  int64_t nextProbeAt = 0;
  int64_t evaluateAt = 0;  // 0: no round pending
  std::map<uint32_t, Remote> remotes;
  std::map<uint32_t, Link> links;
  uint32_t nextLinkId = 1;
  std::vector<IServerListener*> serverListeners;
  std::vector<IErrorListener*> errorListeners;
  std::vector<NetworkErrorInfo> pendingErrors;
  std::vector<std::string> pendingErrorAddresses;

  // both sides
  std::vector<std::unique_ptr<Connection>> connections;
  uint32_t nextConnectionId = 1;

  // device side
  std::vector<std::unique_ptr<LocalServer>> servers;
  std::map<uint32_t, ClientRoute> clients;
  uint32_t nextFreshClientId = 0x10000;

  // ---- helpers ---------------------------------------------------------

  Connection* connectionById(uint32_t id) {
    for (auto& c : connections)
      if (c->id == id && !c->dead) return c.get();
    return nullptr;
  }

  Connection* clientConnection(uint32_t serverId) {
    for (auto& c : connections)
      if (!c->serverSide && !c->dead && c->serverId == serverId) return c.get();
    return nullptr;
  }

  LocalServer* serverById(uint32_t id) {
    for (auto& s : servers)
      if (s->id == id) return s.get();
    return nullptr;
  }

  bool wantsDiscovery() const { return !serverListeners.empty() || !links.empty(); }

  void kill(Connection& c, const char* why, bool byUs) {
    if (c.dead) return;
    c.dead = true;
    c.closedByUs = byUs;
    if (why) self->report("closed connection %u (%s): %s", c.id, c.address.c_str(), why);
  }

  // ---- output ------------------------------------------------------------

  void flush(Connection& c) {
    if (c.dead || c.connecting || c.fd < 0) return;
    while (c.outOff < c.out.size()) {
      const ssize_t n = ::send(c.fd, c.out.data() + c.outOff, c.out.size() - c.outOff, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        c.outOff += size_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      kill(c, "send failed", false);
      return;
    }
    if (c.outOff == c.out.size()) {
      c.out.clear();
      c.outOff = 0;
    } else if (c.outOff > 1024 * 1024 && c.outOff * 2 > c.out.size()) {
      c.out.erase(c.out.begin(), c.out.begin() + std::ptrdiff_t(c.outOff));
      c.outOff = 0;
    }
  }

  bool queueFrame(Connection& c, uint8_t kind, const void* a, size_t aLen, const void* b = nullptr, size_t bLen = 0) {
    if (c.dead) return false;
    if (c.out.size() - c.outOff + aLen + bLen > kMaxOutgoing) {
      kill(c, "peer does not read; too much output pending", false);
      return false;
    }
    const uint32_t length = uint32_t(1 + aLen + bLen);
    uint8_t head[5];
    std::memcpy(head, &length, 4);
    head[4] = kind;
    c.out.insert(c.out.end(), head, head + 5);
    c.out.insert(c.out.end(), static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(a) + aLen);
    if (bLen) c.out.insert(c.out.end(), static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + bLen);
    flush(c);
    return !c.dead;
  }

  // Queues a record frame, with `receiver` in place of the header's receiver
  // and `sender` in place of its sender.
  bool queueRecord(Connection& c, const PacketHeader* packet, uint32_t sender, uint32_t receiver) {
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
  const char* checkOutgoing(const PacketHeader* packet) {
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

  // ---- client connections ---------------------------------------------

  Connection* ensureClientConnection(uint32_t serverId) {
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

  bool anyLinkOpenTo(uint32_t serverId) const {
    for (auto& [id, link] : links)
      if (link.openServers.count(serverId)) return true;
    return false;
  }

  // A client connection past its grace period closes only once its output
  // went out and nothing uses it any more.
  bool mayCloseAfterGrace(const Connection& c) const {
    return c.outOff == c.out.size() && !anyLinkOpenTo(c.serverId) && !(files && files->busyWith(c.serverId));
  }

  void startGraceIfIdle(Connection& c) {
    if (!c.serverSide && !anyLinkOpenTo(c.serverId)) c.graceUntil = self->now() + settings.linkGraceMs;
  }

  void queueError(int32_t code, const std::string& address, uint16_t port, uint8_t flag) {
    NetworkErrorInfo info{};
    info.size = sizeof info;
    info.code = code;
    info.port = port;
    info.flag = flag;
    pendingErrors.push_back(info);
    pendingErrorAddresses.push_back(address);
  }

  // ---- discovery ---------------------------------------------------------

  bool openProbeSocket() {
    if (probeFd >= 0) return true;
    probeFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probeFd < 0) return false;
    int one = 1;
    setsockopt(probeFd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = isLoopback(discoveryAddr) ? discoveryAddr : in_addr{htonl(INADDR_ANY)};
    if (::bind(probeFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(probeFd);
      probeFd = -1;
      return false;
    }
    probeNonce = random();
    return true;
  }

  void probeRound() {
    const int64_t t = self->now();
    nextProbeAt = t + settings.probeIntervalMs;
    if (!started || suspended || !wantsDiscovery() || probeFd < 0) return;
    for (auto& [id, r] : remotes) r.answered = false;
    evaluateAt = t + std::max<int64_t>(1, settings.probeIntervalMs / 2);
    ProbeDatagram p{kMagic, kVersion, kDatagramProbe, probeNonce};
    for (uint32_t i = 0; i < settings.portCount; ++i) {
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr = discoveryAddr;
      to.sin_port = htons(uint16_t(settings.portBase + i));
      ::sendto(probeFd, &p, sizeof p, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }

  void evaluateRound() {
    evaluateAt = 0;
    std::vector<uint32_t> gone;
    for (auto& [id, r] : remotes) {
      if (!r.available) continue;
      if (r.answered) {
        r.missed = 0;
      } else if (++r.missed >= settings.missedRounds) {
        r.available = false;
        gone.push_back(id);
      }
    }
    for (uint32_t id : gone) announceUnavailable(id);
    // Forgotten once gone: answers from anybody must not pile up.
    for (uint32_t id : gone)
      if (auto it = remotes.find(id); it != remotes.end() && !it->second.available) remotes.erase(it);
  }

  void announceAvailable(const Remote& r) {
    const uint32_t id = r.id;
    const std::string model = r.model, type = r.deviceType, cls = r.classId, serial = r.serial;
    const uint32_t flags = r.flags;
    ServerInfo info{sizeof(ServerInfo), model.c_str(), type.c_str(), cls.c_str(), serial.c_str(), flags};
    for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
      if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end())
        l->serverAvailable(id, info);
  }

  void announceUnavailable(uint32_t id) {
    for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
      if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end())
        l->serverUnavailable(id);
  }

  void announceChanged(uint32_t id) {
    for (IServerListener* l : std::vector<IServerListener*>(serverListeners))
      if (std::find(serverListeners.begin(), serverListeners.end(), l) != serverListeners.end()) l->serverChanged(id);
  }

  void readProbeSocket() {
    if (probeFd < 0) return;
    for (int budget = 0; budget < 1024; ++budget) {
      alignas(8) uint8_t buf[512];
      sockaddr_in from{};
      socklen_t fromLen = sizeof from;
      const ssize_t n =
          ::recvfrom(probeFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
      if (n < 0) break;
      handleDiscoveryAnswer(buf, size_t(n), from);
      if (probeFd < 0) break;
    }
  }

  void handleDiscoveryAnswer(const uint8_t* buf, size_t n, const sockaddr_in& from) {
    const std::string source = addressText(from);
    if (n == sizeof(GoodbyeDatagram)) {
      GoodbyeDatagram g;
      std::memcpy(&g, buf, sizeof g);
      if (g.magic == kMagic && g.version == kVersion && g.kind == kDatagramGoodbye) {
        auto it = remotes.find(g.serverId);
        if (it != remotes.end() && it->second.available && it->second.bootNonce == g.bootNonce) {
          it->second.available = false;
          announceUnavailable(g.serverId);
          if (auto again = remotes.find(g.serverId); again != remotes.end() && !again->second.available)
            remotes.erase(again);
        }
        return;
      }
    }
    AnnounceDatagram a;
    if (n != sizeof a) {
      self->report("dropped a malformed discovery datagram from %s", source.c_str());
      return;
    }
    std::memcpy(&a, buf, sizeof a);
    if (a.magic != kMagic || a.version != kVersion || a.kind != kDatagramAnnounce || a.serverId == 0 ||
        a.tcpPort == 0 || !isTerminated(a.model) || !isTerminated(a.deviceType) || !isTerminated(a.classId) ||
        !isTerminated(a.serial) || !isTerminated(a.hostName)) {
      self->report("dropped a malformed discovery datagram from %s", source.c_str());
      return;
    }
    Remote fresh;
    fresh.id = a.serverId;
    fresh.available = true;
    fresh.answered = true;
    fresh.address = source;
    fresh.tcpPort = a.tcpPort;
    fresh.bootNonce = a.bootNonce;
    fresh.flags = a.flags;
    fresh.model = std::string(readText(a.model));
    fresh.deviceType = std::string(readText(a.deviceType));
    fresh.classId = std::string(readText(a.classId));
    fresh.serial = std::string(readText(a.serial));
    fresh.hostName = std::string(readText(a.hostName));
    auto it = remotes.find(a.serverId);
    if (it == remotes.end() && remotes.size() >= kMaxRemotes) {
      self->report("dropped the announcement of server %u from %s: too many servers", a.serverId, source.c_str());
      return;
    }
    if (it == remotes.end() || !it->second.available) {
      remotes[a.serverId] = fresh;
      announceAvailable(fresh);
      return;
    }
    Remote& r = it->second;
    if (r.bootNonce != fresh.bootNonce) {
      // The same id from a new incarnation: the old one is gone.
      r = fresh;
      announceUnavailable(fresh.id);
      if (remotes.count(fresh.id)) announceAvailable(fresh);
      return;
    }
    const bool changed = r.address != fresh.address || r.tcpPort != fresh.tcpPort || r.flags != fresh.flags ||
                         r.model != fresh.model || r.deviceType != fresh.deviceType || r.classId != fresh.classId ||
                         r.serial != fresh.serial || r.hostName != fresh.hostName;
    r = fresh;
    if (changed) announceChanged(fresh.id);
  }

  std::string announcedHostName() const {
    if (!localName.empty()) return localName;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::string();
    return name;
  }

  void readServerSocket(LocalServer& s) {
    for (int budget = 0; budget < 1024 && s.udpFd >= 0; ++budget) {
      alignas(8) uint8_t buf[512];
      sockaddr_in from{};
      socklen_t fromLen = sizeof from;
      const ssize_t n =
          ::recvfrom(s.udpFd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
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
      for (auto it = s.probers.begin(); it != s.probers.end();)
        it = t - it->second.second > kProberMemoryMs ? s.probers.erase(it) : std::next(it);
      if (s.probers.size() < kMaxProbers)  // only whom a goodbye is owed to
        s.probers[addressText(from) + ":" + std::to_string(ntohs(from.sin_port))] = {from, t};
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
      ::sendto(s.udpFd, &a, sizeof a, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
  }

  void acceptConnections(LocalServer& s) {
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

  // ---- input -------------------------------------------------------------

  void readConnection(Connection& c) {
    if (c.dead || c.connecting || c.busy) return;
    size_t total = 0;
    bool peerClosed = false;
    uint8_t chunk[kReadChunk];  // received into here, so the buffer never zero-fills
    while (total < kMaxReadPerPump) {
      const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n > 0) {
        c.in.insert(c.in.end(), chunk, chunk + n);
        total += size_t(n);
        if (size_t(n) < sizeof chunk) break;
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
    // Whole frames that came before the end are still delivered.
    parseFrames(c);
    if (peerClosed && !c.dead) kill(c, c.in.size() > c.inOff ? "peer closed in the middle of a frame" : nullptr, false);
  }

  void parseFrames(Connection& c) {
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
    } else if (c.inOff > 0 && c.busy == 0) {
      c.in.erase(c.in.begin(), c.in.begin() + std::ptrdiff_t(c.inOff));
      c.inOff = 0;
    }
  }

  void handleFrame(Connection& c, uint8_t kind, size_t at, size_t len) {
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
  // when the connection already carries too many links.
  uint32_t clientIdFor(Connection& c, uint32_t linkId) {
    auto it = c.linkToClient.find(linkId);
    if (it != c.linkToClient.end()) return it->second;
    if (c.linkToClient.size() >= kMaxLinksPerConnection) return 0;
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

  void deliver(Connection& c, PacketHeader* packet) {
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
    // Receiver 0: every link of ours open to that server.
    std::vector<uint32_t> targets;
    for (auto& [linkId, link] : links)
      if (link.openServers.count(c.serverId)) targets.push_back(linkId);
    for (uint32_t linkId : targets) {
      auto it = links.find(linkId);
      if (it == links.end() || !it->second.openServers.count(c.serverId)) continue;
      ctx.linkId = linkId;
      it->second.handler->handlePacket(&ctx, packet);
    }
  }

  void checkConnecting(Connection& c, short revents) {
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

  // ---- the pump ----------------------------------------------------------

  void run() {
    ++depth;
    // Which sockets are ready, in one system call.
    std::vector<pollfd> fds;
    collect(fds);
    if (!fds.empty()) ::poll(fds.data(), nfds_t(fds.size()), 0);
    auto readyFor = [&](int fd) -> short {
      for (const pollfd& p : fds)
        if (p.fd == fd) return p.revents;
      return 0;
    };
    for (size_t i = 0; i < servers.size(); ++i) {
      LocalServer& s = *servers[i];
      if (s.udpFd >= 0 && readyFor(s.udpFd)) readServerSocket(s);
      if (s.listenFd >= 0 && readyFor(s.listenFd)) acceptConnections(s);
    }
    if (probeFd >= 0 && readyFor(probeFd)) readProbeSocket();
    for (size_t i = 0; i < connections.size(); ++i) {
      Connection& c = *connections[i];
      if (c.dead) continue;
      const short ev = readyFor(c.fd);
      if (c.connecting) checkConnecting(c, ev);
      if (c.dead || c.connecting) continue;
      if (ev & POLLOUT) flush(c);
      if (ev & (POLLIN | POLLHUP | POLLERR)) readConnection(c);
    }
    timers();
    deliverErrors();
    if (files) files->onPump();
    --depth;
    if (depth == 0) reap();
  }

  void timers() {
    const int64_t t = self->now();
    if (evaluateAt && t >= evaluateAt) evaluateRound();
    if (started && !suspended && wantsDiscovery() && t >= nextProbeAt) probeRound();
    for (auto& cp : connections) {
      Connection& c = *cp;
      if (c.dead) continue;
      if (c.serverSide && !c.helloDone && t - c.createdAt > kHelloTimeoutMs) kill(c, "no greeting in time", true);
      if (!c.serverSide && c.graceUntil && t >= c.graceUntil && mayCloseAfterGrace(c)) {
        c.dead = true;
        c.closedByUs = true;
      }
    }
  }

  void deliverErrors() {
    while (!pendingErrors.empty()) {
      NetworkErrorInfo info = pendingErrors.front();
      const std::string address = pendingErrorAddresses.front();
      pendingErrors.erase(pendingErrors.begin());
      pendingErrorAddresses.erase(pendingErrorAddresses.begin());
      info.address = address.c_str();
      for (IErrorListener* l : std::vector<IErrorListener*>(errorListeners))
        if (std::find(errorListeners.begin(), errorListeners.end(), l) != errorListeners.end()) l->errorReported(info);
    }
  }

  void reap() {
    std::vector<std::unique_ptr<Connection>> dead;
    for (auto it = connections.begin(); it != connections.end();) {
      if ((*it)->dead && (*it)->busy == 0) {
        dead.push_back(std::move(*it));
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& c : dead) {
      if (c->fd >= 0) ::close(c->fd);
      c->fd = -1;
      if (c->serverSide) {
        for (auto& [linkId, clientId] : c->linkToClient) {
          clients.erase(clientId);
          if (files) files->clientGone(clientId, 1);
        }
      } else {
        auto it = remotes.find(c->serverId);
        if (!c->closedByUs && it != remotes.end() && it->second.available) {
          queueError(kErrorConnectionDropped, c->address, c->port, 0);
          self->report("connection to server %u (%s:%u) dropped", c->serverId, c->address.c_str(), unsigned(c->port));
        }
        if (files) files->onServerLost(c->serverId);
      }
    }
    if (!dead.empty() && !pendingErrors.empty()) {
      ++depth;
      deliverErrors();
      --depth;
    }
    if (stopPending) {
      stopPending = false;
      teardown();
    }
  }

  void collect(std::vector<pollfd>& fds) {
    for (auto& s : servers) {
      if (s->udpFd >= 0) fds.push_back({s->udpFd, POLLIN, 0});
      if (s->listenFd >= 0) fds.push_back({s->listenFd, POLLIN, 0});
    }
    if (probeFd >= 0) fds.push_back({probeFd, POLLIN, 0});
    for (auto& c : connections) {
      if (c->dead || c->fd < 0) continue;
      short ev = c->connecting ? POLLOUT : POLLIN;
      if (!c->connecting && c->outOff < c->out.size()) ev |= POLLOUT;
      fds.push_back({c->fd, ev, 0});
    }
  }

  int32_t timeout() {
    const int64_t t = self->now();
    int64_t best = -1;
    auto consider = [&](int64_t at) {
      const int64_t left = std::max<int64_t>(0, at - t);
      if (best < 0 || left < best) best = left;
    };
    if (!pendingErrors.empty()) consider(t);
    for (auto& c : connections)
      if (c->dead) consider(t);
    if (started && !suspended && wantsDiscovery()) {
      consider(nextProbeAt);
      if (evaluateAt) consider(evaluateAt);
    }
    for (auto& c : connections) {
      if (c->dead) continue;
      // A grace period that is over but cannot end yet is not timed
      // work: output still pending wakes the poll, a transfer has its own
      // rhythm. Counting it would make the caller's loop spin.
      if (c->graceUntil && (c->graceUntil > t || mayCloseAfterGrace(*c))) consider(c->graceUntil);
      if (c->serverSide && !c->helloDone) consider(c->createdAt + kHelloTimeoutMs + 1);
    }
    if (files && files->hasTimedWork()) consider(t + 50);
    return int32_t(std::min<int64_t>(best, 1 << 30));
  }

  void teardown() {
    if (files) files->onStop();
    for (auto& s : servers) {
      if (files) files->onServerRemoved(s->id);
      if (s->udpFd >= 0) ::close(s->udpFd);
      if (s->listenFd >= 0) ::close(s->listenFd);
    }
    servers.clear();
    for (auto& c : connections)
      if (c->fd >= 0) ::close(c->fd);
    connections.clear();
    clients.clear();
    if (probeFd >= 0) ::close(probeFd);
    probeFd = -1;
    remotes.clear();
    for (auto& [id, link] : links) link.openServers.clear();
    pendingErrors.clear();
    pendingErrorAddresses.clear();
    evaluateAt = 0;
    started = false;
  }
};

// ---------------------------------------------------------------------------

Settings Settings::fromEnvironment() {
  Settings s;
  if (const char* a = std::getenv("ZELNET_ADDRESS")) {
    in_addr probe{};
    if (inet_pton(AF_INET, a, &probe) == 1) s.discoveryAddress = a;
  }
  auto number = [](const char* name, long lo, long hi, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == 0 && n >= lo && n <= hi) ? n : fallback;
  };
  s.portBase = uint16_t(number("ZELNET_PORT_BASE", 1024, 65535, s.portBase));
  s.portCount = uint16_t(number("ZELNET_PORT_COUNT", 1, 256, s.portCount));
  return s;
}

NetworkManager::NetworkManager(const Settings& settings) : d(std::make_unique<Impl>()) {
  d->self = this;
  d->settings = settings;
  Settings& s = d->settings;
  s.portCount = std::clamp<uint16_t>(s.portCount, 1, 256);
  if (uint32_t(s.portBase) + s.portCount > 65536) s.portCount = uint16_t(65536 - s.portBase);
  s.probeIntervalMs = std::max(10, s.probeIntervalMs);
  s.missedRounds = std::max(1, s.missedRounds);
  s.linkGraceMs = std::max(0, s.linkGraceMs);
  s.transferTimeoutMs = std::max(100, s.transferTimeoutMs);
  if (inet_pton(AF_INET, s.discoveryAddress.c_str(), &d->discoveryAddr) != 1) {
    s.discoveryAddress = "127.0.0.1";
    inet_pton(AF_INET, "127.0.0.1", &d->discoveryAddr);
  }
  d->tcpBindAddr = isLoopback(d->discoveryAddr) ? d->discoveryAddr : in_addr{htonl(INADDR_ANY)};
  d->files = std::make_unique<FileTransferManager>(*this);
}

NetworkManager::~NetworkManager() {
  // The process-wide manager dies at exit, after its callers may have gone.
  d->files->forgetClientTransfers();
  d->stopPending = false;
  d->teardown();
  d->files.reset();
}

int32_t NetworkManager::start(int32_t) {
  if (d->started) return 0;
  if (!d->openProbeSocket()) return -1;
  d->started = true;
  d->nextProbeAt = now();
  if (d->wantsDiscovery()) d->probeRound();
  return 0;
}

void NetworkManager::stop() {
  if (d->depth > 0) {
    // Called from a callback: finish the pump first.
    for (auto& c : d->connections) c->dead = c->closedByUs = true;
    d->stopPending = true;
    d->started = false;
    return;
  }
  d->teardown();
}

void NetworkManager::release() { stop(); }

void NetworkManager::setLocalName(const char* name) {
  std::string n = name ? name : "";
  if (n.size() > 63) n.resize(63);
  d->localName = n;
}

int32_t NetworkManager::addServerListener(IServerListener* listener) {
  auto& v = d->serverListeners;
  if (!listener || std::find(v.begin(), v.end(), listener) != v.end()) return -1;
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

int32_t NetworkManager::getServerRecord(uint32_t serverId, ServerRecord& record) {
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

void NetworkManager::pump() { d->run(); }
void NetworkManager::processEvents() { d->run(); }

int32_t NetworkManager::rescan(int32_t) {
  if (!d->started) return -1;
  d->probeRound();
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
      LinkFrame lf{linkId, 1};
      d->queueFrame(*c, kFrameLink, &lf, sizeof lf);
    }
    return 0;
  }
  if (!it->second.openServers.erase(serverId)) return 0;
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

void NetworkManager::resume(int32_t) {
  if (!d->suspended) return;
  d->suspended = false;
  for (auto& [id, r] : d->remotes) r.missed = 0;
  if (d->started) d->probeRound();
}

void NetworkManager::suspend(int32_t) {
  d->suspended = true;
  d->evaluateAt = 0;
}

int32_t NetworkManager::registerServer(uint32_t& serverId, IEventHandler* handler,
                                       const ServerRegistration& registration, int32_t) {
  serverId = 0;
  if (!d->started || !handler) return -1;
  for (auto& s : d->servers)
    if (s->handler == handler) return -1;
  auto s = std::make_unique<Impl::LocalServer>();
  s->handler = handler;
  auto text = [](const char* t, size_t max) {
    std::string v = t ? t : "";
    if (v.size() > max) v.resize(max);
    return v;
  };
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
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      s->udpFd = fd;
      s->udpPort = uint16_t(d->settings.portBase + index);
      break;
    }
    ::close(fd);
  }
  if (s->udpFd < 0) {
    report("no free discovery port in %u..%u", unsigned(d->settings.portBase),
           unsigned(d->settings.portBase + d->settings.portCount - 1));
    return -1;
  }
  s->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = d->tcpBindAddr;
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
    s->id = (high << 8) | (index & 0xFF);
  } while ((s->id >> 8) == 0 || d->serverById(s->id));
  do s->bootNonce = d->random();
  while (s->bootNonce == 0);
  serverId = s->id;
  d->servers.push_back(std::move(s));
  return 0;
}

int32_t NetworkManager::unregisterServer(IEventHandler* handler) {
  for (auto it = d->servers.begin(); it != d->servers.end(); ++it) {
    Impl::LocalServer& s = **it;
    if (s.handler != handler) continue;
    GoodbyeDatagram g{kMagic, kVersion, kDatagramGoodbye, s.id, s.bootNonce};
    for (auto& [key, prober] : s.probers)
      ::sendto(s.udpFd, &g, sizeof g, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&prober.first),
               sizeof prober.first);
    for (auto& c : d->connections)
      if (c->serverSide && c->serverId == s.id) {
        d->flush(*c);
        c->dead = c->closedByUs = true;
      }
    d->files->onServerRemoved(s.id);
    ::close(s.udpFd);
    ::close(s.listenFd);
    d->servers.erase(it);
    return 0;
  }
  return -1;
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

int32_t NetworkManager::getPollDescriptors(pollfd* fds, int32_t capacity) {
  std::vector<pollfd> all;
  d->collect(all);
  for (int32_t i = 0; i < capacity && size_t(i) < all.size(); ++i) fds[i] = all[size_t(i)];
  return int32_t(all.size());
}

int32_t NetworkManager::getTimeout() { return d->timeout(); }

int32_t NetworkManager::wait(int32_t milliseconds) {
  std::vector<pollfd> fds;
  d->collect(fds);
  int32_t t = d->timeout();
  if (t < 0 || (milliseconds >= 0 && milliseconds < t)) t = milliseconds;
  const int n = ::poll(fds.data(), nfds_t(fds.size()), t);
  return n < 0 ? 0 : n;
}

FileTransferManager& NetworkManager::getFileTransferManager() { return *d->files; }

void NetworkManager::setReportFunction(ReportFunction function, void* context) {
  d->reportFunction = function;
  d->reportContext = context;
}

const Settings& NetworkManager::getSettings() const { return d->settings; }

void NetworkManager::report(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  emitReport(d->reportFunction, d->reportContext, text);
}

int64_t NetworkManager::now() const { return monotonicMs(); }

const char* NetworkManager::serverSerial(uint32_t serverId) const {
  for (auto& s : d->servers)
    if (s->id == serverId) return s->serial.c_str();
  return nullptr;
}

bool NetworkManager::isRegisteredServer(uint32_t serverId) const { return serverSerial(serverId) != nullptr; }

}  // namespace Korvalis::ZEL

// ---------------------------------------------------------------------------

Korvalis::ZEL::NetworkManager* ZELGetNetworkManager() {
  static Korvalis::ZEL::NetworkManager manager(Korvalis::ZEL::Settings::fromEnvironment());
  return &manager;
}

Korvalis::ZEL::FileTransferManager* ZELGetFileTransferManager() {
  return &ZELGetNetworkManager()->getFileTransferManager();
}

void ZELSetReportFunction(Korvalis::ZEL::ReportFunction function) { Korvalis::ZEL::gProcessReport = function; }

void ZELReportMessage(void*, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Korvalis::ZEL::emitReport(nullptr, nullptr, text);
}
