// The inner working of NetworkManager, shared by the files that implement
// it (internal to the library):
//   networkmanager.cpp        the manager's life, settings and reports
//   networkdiscovery.cpp      servers, probes, announcements and goodbyes
//   networkconnections.cpp    links, connections, frames and record delivery
//   networkpump.cpp           the pump, timed work and waiting
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"

namespace Korvalis::ZEL {

// The wire formats of discovery and of the TCP frames (networkmanager.h).
namespace Wire {

inline constexpr uint32_t kMagic = 0x644C455A;  // the bytes "ZELd"
inline constexpr uint16_t kVersion = 1;
inline constexpr uint16_t kDatagramProbe = 1;
inline constexpr uint16_t kDatagramAnnounce = 2;
inline constexpr uint16_t kDatagramGoodbye = 3;

inline constexpr uint8_t kFrameHello = 1;
inline constexpr uint8_t kFrameLink = 2;
inline constexpr uint8_t kFrameRecord = 3;

inline constexpr uint32_t kMaxFrame = 1 + kMessageRecordSize + kMaxMessageBody;
inline constexpr size_t kMaxOutgoing = 64u * 1024u * 1024u;  // a peer that reads nothing is dropped
inline constexpr size_t kReadChunk = 64 * 1024;
inline constexpr size_t kMaxReadPerPump = 4u * 1024u * 1024u;  // fairness between connections
inline constexpr size_t kKeptInputCapacity = 256u * 1024u;     // input buffer kept without a partial frame
// The input buffer kept once all of it was read: room for a pass of small
// records. A larger read takes a buffer of its size for as long as it is
// parsed, so that a connection between passes holds little more than it
// buffers.
inline constexpr size_t kKeptEmptyInputCapacity = 1024u;
inline constexpr int64_t kHelloTimeoutMs = 10000;
inline constexpr int64_t kProberMemoryMs = 30000;
inline constexpr int64_t kIdleFilePumpMs = 100;
inline constexpr int64_t kStopFlushMs = 500;    // longest wait in stop() for queued output to leave
inline constexpr size_t kMaxConnections = 256;  // accepted connections per manager
inline constexpr size_t kMaxProbers = 256;      // remembered probers per server
inline constexpr size_t kMaxLinksPerConnection = 1024;
// Receive buffer of the client's discovery socket per discovery port: one
// announcement datagram with what the system keeps beside it, and room.
inline constexpr size_t kAnswerBufferPerServer = 4096;
// A frame up to this size goes to an idle socket straight from the stack.
inline constexpr size_t kDirectFrame = 5 + kLargestFixedRecord;
// The most a zlib stream inflates to per byte of it (deflate codes a run of
// 258 bytes in about two bits).
inline constexpr uint64_t kMaxInflationRatio = 1032;
// The decoding work the records of one connection may cost in one pass,
// counted in bytes: a compressed message body as what it may inflate to (at
// most the cap), any other frame as its size. The handlers decode on the
// pump's thread, so a peer sending bodies that inflate to the cap one after
// another would hold up every other connection (and the keep-alives the
// caller sends between passes) for as long as it likes; past the budget its
// frames wait for the next pass instead. The first frame of a pass always
// goes, so any record gets through.
inline constexpr uint64_t kDecodeBudgetPerPass = kMaxMessageBody;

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

inline std::string addressText(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

inline bool isLoopback(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

template <size_t N>
inline void copyText(char (&field)[N], const std::string& text) {
  writeText(field, text);
}

}  // namespace Wire

struct NetworkManager::Impl {
  struct Connection;

  // One socket in the pump's epoll set: the events it is registered for and
  // the events the last wait found, kept until the pump handles them. The
  // set lends the watch's address to the kernel, so a watched socket leaves
  // the set before it is closed (unwatch) and before its owner goes.
  struct Watch {
    short ready = 0;                   // the events found ready, until handled
    uint32_t events = 0;               // the events registered (0: not in the set)
    Connection* connection = nullptr;  // the connection it belongs to, else null
  };

  struct Connection {
    Connection() { watch.connection = this; }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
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
    Watch watch;
    // client side: the links open to the server, as of linkTargetsVersion
    std::vector<uint32_t> linkTargets;
    uint64_t linkTargetsVersion = 0;
    std::vector<uint8_t> in;
    size_t inOff = 0;
    // The decoding work of the records delivered in this pass (see
    // kDecodeBudgetPerPass); held: whole frames wait for the next pass, and
    // the socket is not read until they went; closedWhileHeld: the peer
    // closed meanwhile, the connection closes once they went.
    uint64_t passCost = 0;
    bool held = false;
    bool closedWhileHeld = false;
    std::vector<uint8_t> out;
    size_t outOff = 0;
    bool inOutputOrder = false;  // listed in outputOrder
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
    Watch udpWatch, listenWatch;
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
    uint16_t udpPort = 0;  // the discovery port it speaks from: one server per port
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
  Watch probeWatch;
  uint32_t probeNonce = 0;
  int64_t nextProbeAt = 0;
  int64_t evaluateAt = 0;  // 0: no round pending
  std::map<uint32_t, Remote> remotes;
  std::map<uint32_t, Link> links;
  uint64_t linksVersion = 1;  // counts the changes of which links are open to which server
  uint32_t nextLinkId = 1;
  std::vector<IServerListener*> serverListeners;
  std::vector<IErrorListener*> errorListeners;
  std::vector<NetworkErrorInfo> pendingErrors;
  std::vector<std::string> pendingErrorAddresses;

  // both sides
  std::vector<std::unique_ptr<Connection>> connections;
  uint32_t nextConnectionId = 1;
  // The pump's sockets in one epoll set (-1: none could be made; the pump
  // then polls every socket), the events of its last wait, and the
  // connections found ready, in the order found: a pass touches only those.
  // Kept between passes so that pumping allocates nothing.
  int epollFd = -1;
  std::vector<epoll_event> epollEvents;
  std::vector<Connection*> readyConnections;
  // The connections that got output queued inside the pump, in the order
  // they first got it: the pass's end writes them in that order, so that
  // the record queued first leaves first (a device tells the client that
  // made a change last, after the others). Only live connections' entries
  // are read, and the list is emptied before the pass's end reaps any.
  std::vector<Connection*> outputOrder;
  // The fallback's poll set and where each of its events goes.
  std::vector<pollfd> pollScratch;
  std::vector<short*> readyScratch;
  // wait() found descriptors ready and noted their events where the pump
  // reads them: the next pass starts from those instead of asking again.
  bool readyFromWait = false;
  int64_t nextFilePumpAt = 0;

  // device side
  std::vector<std::unique_ptr<LocalServer>> servers;
  std::map<uint32_t, ClientRoute> clients;
  uint32_t nextFreshClientId = 0x10000;

  bool wantsDiscovery() const { return !serverListeners.empty() || !links.empty(); }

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

  void kill(Connection& c, const char* why, bool byUs) {
    if (c.dead) return;
    c.dead = true;
    c.closedByUs = byUs;
    if (why) self->report("closed connection %u (%s): %s", c.id, c.address.c_str(), why);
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

  // ---- connections and input (networkconnections.cpp) ------------------------

  // Writes what the socket takes now; the rest waits for POLLOUT.
  void flush(Connection& c);
  // Sends data[sent, size) as far as the socket takes it now, advancing
  // `sent`; false when the connection died.
  bool sendNow(Connection& c, const uint8_t* data, size_t size, size_t& sent);
  // Queues one frame of `kind` holding a then b; false when the connection
  // is (or just became) dead.
  bool queueFrame(Connection& c, uint8_t kind, const void* a, size_t aLen, const void* b = nullptr, size_t bLen = 0);
  // Queues a record frame, with `receiver` in place of the header's receiver
  // and `sender` in place of its sender.
  bool queueRecord(Connection& c, const PacketHeader* packet, uint32_t sender, uint32_t receiver);
  // Checks a record handed to us for sending; null when sound.
  const char* checkOutgoing(const PacketHeader* packet);
  // The client connection to an available server, connecting (and opening
  // the links already open to it) when there is none; null on failure.
  Connection* ensureClientConnection(uint32_t serverId);
  // An error report for the error listeners, delivered in the pump.
  void queueError(int32_t code, const std::string& address, uint16_t port, uint8_t flag);
  // Device side: takes the connections waiting on the server's listener.
  void acceptConnections(LocalServer& s);
  // Receives what arrived (bounded per pump) and handles its whole frames.
  void readConnection(Connection& c);
  // Handles the whole frames of what was appended to c.in, then closes the
  // connection when the peer closed it; when the input of all connections
  // together passes its bound, the connection holding the most is closed.
  void inputArrived(Connection& c, bool peerClosed);
  // Handles the whole frames received so far, as far as the pass's
  // decoding budget of the connection goes (then it is held).
  void parseFrames(Connection& c);
  // The decoding work of one frame (see kDecodeBudgetPerPass).
  uint64_t decodeCost(const Connection& c, uint8_t kind, size_t at, size_t len) const;
  // At the start of an outermost pass: a fresh decoding budget for every
  // connection, and the frames held by the last pass handled first.
  void resumeHeldInput();
  // Bytes of partial frames held for all live connections together.
  uint64_t bufferedInput() const;
  // One frame: greeting, link or record; bad input closes the connection.
  void handleFrame(Connection& c, uint8_t kind, size_t at, size_t len);
  // The client id of a link of this connection, given on first sight; 0
  // when the connection already carries too many links.
  uint32_t clientIdFor(Connection& c, uint32_t linkId);
  // Hands a checked record to the server's handler (device side) or to the
  // links it is for (client side).
  void deliver(Connection& c, PacketHeader* packet);
  // Client side: a connection under way became usable or was refused.
  void checkConnecting(Connection& c, short revents);

  // ---- discovery (networkdiscovery.cpp) --------------------------------------

  uint16_t clientPortBase() const { return uint16_t(settings.portBase + settings.portCount); }
  // Client side: the socket probes go out from and answers and
  // announcements arrive at, bound to the first free announcement port.
  bool openProbeSocket();
  // Sends one datagram from `fd` to `count` ports from `firstPort` on the
  // discovery address, in one system call where the kernel allows.
  void sendToPorts(int fd, uint16_t firstPort, uint32_t count, const void* data, size_t size);
  // Probes every discovery port and schedules the round's evaluation.
  void probeRound();
  // Servers that missed too many rounds become unavailable.
  void evaluateRound();
  // Tell the server listeners (each still registered when its turn comes).
  // Each also reports a line, so whoever reads the reports sees which
  // servers came and went.
  void announceAvailable(const Remote& r);
  void announceUnavailable(uint32_t id, const char* why);
  void announceChanged(uint32_t id);
  // Client side: announcements and goodbyes.
  void readProbeSocket();
  void handleDiscoveryAnswer(const uint8_t* buf, size_t n, const sockaddr_in& from);
  // True when a datagram from `from` may be a server's: from a discovery
  // port of the discovery address.
  bool fromDiscoveryPort(const sockaddr_in& from) const;
  std::string announcedHostName() const;
  // Device side: the server's announcement.
  Wire::AnnounceDatagram announcementOf(const LocalServer& s) const;
  // Device side: answers probes with the server's announcement.
  void readServerSocket(LocalServer& s);

  // ---- the pump (networkpump.cpp) --------------------------------------------

  // One pass: sockets, timers, error reports, file transfers; reaps dead
  // connections at the outermost pass.
  void run();
  // Probe rounds, greeting time-outs and grace ends due at time t.
  void timers(int64_t t);
  void deliverErrors();
  // Closes and forgets dead connections (and their clients or transfers).
  void reap();
  // The descriptors and events to wait for; with `owners`, also where the
  // events of each go (lent, valid until the next callback).
  void collect(std::vector<pollfd>& fds, std::vector<short*>* owners = nullptr);
  // Registers fd in the epoll set for events (0: takes it out) when that
  // differs from what w holds; a failure leaves w unregistered.
  void watch(int fd, Watch& w, uint32_t events);
  // Takes fd out of the epoll set (before it is closed).
  void unwatch(int fd, Watch& w);
  // Brings every socket's registration up to what it waits for now: input
  // always, output while some is queued or a connect is under way.
  void syncWatches();
  // Notes the events of one wait where the pump reads them.
  void noteReady(Watch& w, short events);
  // Polls the sockets for at most `milliseconds` (-1: until one is ready)
  // and notes each one's events where the pump reads them. Answers poll's
  // count (0 at once when there is no socket and no time to wait).
  int pollSockets(int32_t milliseconds);
  // Milliseconds until timed work is due; -1 when none.
  int32_t timeout();
  // Writes the output still queued on live connections (finishing
  // connections under way), then ends the client side's connections
  // gracefully (the server closes first), waiting at most kStopFlushMs in
  // all: what was sent right before a stop ("Unsubscribe") still arrives.
  void flushBeforeStop();
  // Closes everything and forgets servers, remotes and connections.
  void teardown();
};

}  // namespace Korvalis::ZEL
