#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>

#include "tests/platform/zelnet/zelnettestsupport.h"

using namespace ZelTest;

namespace {

// A raw TCP peer that speaks the frames by hand.
struct RawPeer {
  explicit RawPeer(uint16_t port) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawPeer() {
    if (fd >= 0) ::close(fd);
  }
  void bytes(const std::vector<uint8_t>& b) {
    ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size()));
  }
  void frame(uint8_t kind, const void* payload, size_t length, uint32_t lengthField = 0) {
    std::vector<uint8_t> b(5 + length);
    const uint32_t len = lengthField ? lengthField : uint32_t(1 + length);
    std::memcpy(b.data(), &len, 4);
    b[4] = kind;
    if (length) std::memcpy(b.data() + 5, payload, length);
    bytes(b);
  }
  void hello(uint32_t serverId) {
    uint8_t h[12];
    std::memcpy(h, "ZELd", 4);
    const uint16_t version = 1, zero = 0;
    std::memcpy(h + 4, &version, 2);
    std::memcpy(h + 6, &zero, 2);
    std::memcpy(h + 8, &serverId, 4);
    frame(1, h, sizeof h);
  }
  // True once the other end closed the connection.
  bool closedByPeer() {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char buf[256];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
  }
  void vanish() {
    ::close(fd);
    fd = -1;
  }
  int fd = -1;
  bool connected = false;
};

struct Case {
  const char* name;
  std::function<void(RawPeer&, uint32_t serverId)> act;
  bool closesByVanishing = false;
};

class ZelMalformed : public ZelnetTest {
 protected:
  // Greets the server, then sends `size` bytes of a frame that claims 2 MiB
  // (well below the bound of one frame) and pumps a little.
  void sendPartialFrame(RawPeer& peer, size_t size) {
    ASSERT_TRUE(peer.connected);
    peer.hello(serverId);
    const uint32_t length = 2 * 1024 * 1024;
    std::vector<uint8_t> head(5, 3);
    std::memcpy(head.data(), &length, 4);
    peer.bytes(head);
    const std::vector<uint8_t> part(size, 0x55);
    size_t sent = 0;
    pumpUntil([&] {
      const ssize_t n = ::send(peer.fd, part.data() + sent, part.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0) sent += size_t(n);
      return sent == part.size() || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
    pumpFor(50);
  }
};

}  // namespace

TEST_F(ZelMalformed, BadInputClosesOnlyThatConnection) {
  startServer("bad-1");
  ReportLog& reports = serverReports;
  Client& good = addClient();
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(good.manager.getServerRecord(serverId, record), 0);
  EXPECT_EQ(std::string(record.address), "127.0.0.1");
  EXPECT_EQ(record.locality, 1);

  const std::vector<Case> cases = {
      {"frame length beyond the cap",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         p.frame(3, nullptr, 0, 0xFFFFFFFFu);
       }},
      {"empty frame",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         p.bytes({0, 0, 0, 0});
       }},
      {"unknown frame kind",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         p.frame(9, "abc", 3);
       }},
      {"record before greeting",
       [](RawPeer& p, uint32_t id) {
         TestRecord v = makeValue(1, id, "a", 0);
         p.frame(3, &v, sizeof v);
       }},
      {"record without a link id",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         TestRecord v = makeValue(0, id, "a", 0);
         p.frame(3, &v, sizeof v);
       }},
      {"greeting for another server", [](RawPeer& p, uint32_t id) { p.hello(id + 1); }},
      {"short record",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         TestRecord v = makeValue(1, id, "a", 0);
         v.header.size = 100;
         p.frame(3, &v, 100);
       }},
      {"unterminated text field",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         FileRequestPacket r{};
         r.header = {kPacketRF, sizeof r, 1, id};
         writeText(r.path, "name");
         std::memset(r.argument, 'x', sizeof r.argument);
         p.frame(3, &r, sizeof r);
       }},
      {"oversized message body",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         MessagePacketWire w{{kPacketMJ, 24, 1, id}, 0, kMaxMessageBody + 1};
         p.frame(3, &w, sizeof w, uint32_t(1 + sizeof w + kMaxMessageBody + 1));
       }},
      {"body length not matching the frame",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         uint8_t b[24 + 10] = {};
         MessagePacketWire w{{kPacketMJ, 24, 1, id}, 0, 20};
         std::memcpy(b, &w, sizeof w);
         p.frame(3, b, sizeof b);
       }},
      {"peer vanishing mid-frame",
       [](RawPeer& p, uint32_t id) {
         p.hello(id);
         TestRecord v = makeValue(1, id, "a", 0);
         std::vector<uint8_t> half(5 + 60);
         const uint32_t len = 1 + sizeof v;
         std::memcpy(half.data(), &len, 4);
         half[4] = 3;
         std::memcpy(half.data() + 5, &v, 60);
         p.bytes(half);
         p.vanish();
       },
       true},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t reportsBefore = reports.lines.size();
    RawPeer peer(record.port);
    ASSERT_TRUE(peer.connected);
    c.act(peer, serverId);
    if (c.closesByVanishing)
      EXPECT_TRUE(pumpUntil([&] { return reports.lines.size() > reportsBefore; }));
    else
      EXPECT_TRUE(pumpUntil([&] { return peer.closedByPeer(); }));
    EXPECT_GT(reports.lines.size(), reportsBefore);

    // Everyone else is still served, both ways.
    TestRecord v = makeValue(good.linkId, serverId, "still/here", float(++round));
    const size_t before = server->count(kTestRecord);
    ASSERT_EQ(good.manager.send(&v.header, 0), 0);
    ASSERT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == before + 1; }));
    TestRecord back = makeValue(serverId, server->records.back().sender, "back", 0);
    const size_t got = good.handler.records.size();
    ASSERT_EQ(serverSide->sendPacket(&back.header, 0), 0);
    ASSERT_TRUE(pumpUntil([&] { return good.handler.records.size() == got + 1; }));
  }
  EXPECT_TRUE(good.log.errors.empty());
  // Nothing a bad peer sent reached the server's handler.
  for (const Received& r : server->records) EXPECT_EQ(r.sender, server->records.front().sender);
}

TEST_F(ZelMalformed, PartialFramesOfAllConnectionsTogetherAreBounded) {
  env.settings.maxBufferedInput = 1024 * 1024;
  startServer("bad-5");
  Client& good = addClient();
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(good.manager.getServerRecord(serverId, record), 0);

  // Two peers with 400 KiB each of a frame under way, then a third with
  // 300 KiB passes the bound: one of those holding the most goes (the
  // earlier of the two), the others stay.
  RawPeer first(record.port), second(record.port), third(record.port);
  sendPartialFrame(first, 400 * 1024);
  sendPartialFrame(second, 400 * 1024);
  EXPECT_FALSE(serverReports.contains("too much input"));
  sendPartialFrame(third, 300 * 1024);
  ASSERT_TRUE(pumpUntil([&] { return first.closedByPeer(); }));
  EXPECT_TRUE(serverReports.contains("too much input"));
  EXPECT_FALSE(second.closedByPeer());
  EXPECT_FALSE(third.closedByPeer());

  // What a closed peer held no longer counts.
  RawPeer fourth(record.port);
  sendPartialFrame(fourth, 300 * 1024);
  EXPECT_FALSE(fourth.closedByPeer());
  EXPECT_FALSE(second.closedByPeer());
  EXPECT_FALSE(third.closedByPeer());

  // Everyone else is still served.
  TestRecord v = makeValue(good.linkId, serverId, "still/here", 1.f);
  ASSERT_EQ(good.manager.send(&v.header, 0), 0);
  EXPECT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == 1; }));
}

TEST_F(ZelMalformed, APeerThatFillsTheInputBoundIsClosedInsteadOfAnInnocentOne) {
  env.settings.maxBufferedInput = 1024 * 1024;
  startServer("bad-6");
  Client& good = addClient();
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(good.manager.getServerRecord(serverId, record), 0);
  // The hostile peer holds 900 KiB of the room; a peer with a frame of
  // 200 KiB under way then passes the bound: the hostile one goes.
  RawPeer hostile(record.port), innocent(record.port);
  sendPartialFrame(hostile, 900 * 1024);
  EXPECT_FALSE(hostile.closedByPeer());
  sendPartialFrame(innocent, 200 * 1024);
  ASSERT_TRUE(pumpUntil([&] { return hostile.closedByPeer(); }));
  EXPECT_TRUE(serverReports.contains("too much input"));
  EXPECT_FALSE(innocent.closedByPeer());
}

namespace {

// A socket on the first discovery port of the range, where a server would
// listen for probes (its address in `a`); -1 when it cannot be bound.
int bindFirstDiscoveryPort(const TestEnvironment& env, sockaddr_in& a) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  a = sockaddr_in{};
  a.sin_family = AF_INET;
  a.sin_port = htons(env.settings.portBase);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TEST_F(ZelMalformed, GarbageDatagramsAreDroppedWithAReport) {
  // A fake "server" on the first discovery port answers probes with garbage.
  sockaddr_in a{};
  const int fake = bindFirstDiscoveryPort(env, a);
  ASSERT_GE(fake, 0);

  startServer("bad-2", "QV470");

  Watcher& client = addWatcher();
  ReportLog& clientReports = client.reports;
  ServerListenerLog& log = client.log;
  ASSERT_TRUE(pumpUntil([&] { return log.has('a', serverId); }));

  // Answer the client's next probe with garbage, and send the real server garbage too.
  sockaddr_in from{};
  socklen_t fromLen = sizeof from;
  char buf[64];
  ASSERT_TRUE(pumpUntil(
      [&] { return ::recvfrom(fake, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen) > 0; }));
  const char garbage[] = "definitely not an announcement";
  ::sendto(fake, garbage, sizeof garbage, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
  sockaddr_in serverPort = a;
  serverPort.sin_port = htons(uint16_t(env.settings.portBase + 1));
  ::sendto(fake, garbage, sizeof garbage, 0, reinterpret_cast<sockaddr*>(&serverPort), sizeof serverPort);
  ASSERT_TRUE(pumpUntil([&] {
    return clientReports.contains("malformed discovery datagram") &&
           serverReports.contains("malformed discovery datagram");
  }));
  // Discovery goes on: the server stays available over several rounds.
  pumpFor(env.settings.probeIntervalMs * 4);
  EXPECT_FALSE(log.has('u', serverId));
  ::close(fake);
}

TEST_F(ZelMalformed, WholeRecordsBeforeThePeerLeavesAreDelivered) {
  startServer("bad-3");
  ReportLog& reports = serverReports;
  Client& scout = addClient(false);
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(scout.manager.getServerRecord(serverId, record), 0);

  RawPeer peer(record.port);
  peer.hello(serverId);
  TestRecord v = makeValue(5, serverId, "last/words", 1);
  peer.frame(3, &v, sizeof v);
  peer.vanish();
  ASSERT_TRUE(ZelTest::pumpUntil({&*serverSide}, [&] { return server->count(kTestRecord) == 1; }));
  EXPECT_EQ(server->records.back().sender, 5u);
  ZelTest::pumpFor({&*serverSide}, 50);
  EXPECT_FALSE(reports.contains("middle of a frame"));
}

// Announcements from anybody on this machine: a discovery port holds one
// server at a time, so a flood of made-up servers from one keeps a single
// place in the client's list, and what comes from anywhere but a discovery
// port of the discovery address is dropped.
TEST_F(ZelMalformed, EachDiscoveryPortHoldsOneServer) {
  sockaddr_in a{};
  const int fake = bindFirstDiscoveryPort(env, a);
  ASSERT_GE(fake, 0);
  int bufferSize = 4 << 20;
  ::setsockopt(fake, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);

  startServer("flood-1");

  Watcher& client = addWatcher();
  ReportLog& reports = client.reports;
  ServerListenerLog& log = client.log;

  // The client's probe tells where it listens; the real server's answer to
  // that same probe is a sound announcement to copy.
  sockaddr_in probeFrom{};
  socklen_t probeFromLen = sizeof probeFrom;
  uint8_t probe[64];
  ssize_t probeLength = -1;
  ASSERT_TRUE(pumpUntil([&] {
    probeLength = ::recvfrom(fake, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&probeFrom), &probeFromLen);
    return probeLength > 0;
  }));
  sockaddr_in realServer = a;
  realServer.sin_port = htons(uint16_t(env.settings.portBase + 1));
  ::sendto(fake, probe, size_t(probeLength), 0, reinterpret_cast<sockaddr*>(&realServer), sizeof realServer);
  uint8_t announcement[512];
  ssize_t announcementLength = -1;
  ASSERT_TRUE(ZelTest::pumpUntil({&*serverSide}, [&] {
    announcementLength = ::recv(fake, announcement, sizeof announcement, 0);
    return announcementLength > 0;
  }));
  auto announce = [&](int from, uint32_t id) {
    std::memcpy(announcement + 8, &id, sizeof id);  // the server id
    ::sendto(from, announcement, size_t(announcementLength), 0, reinterpret_cast<sockaddr*>(&probeFrom), probeFromLen);
  };

  constexpr uint32_t kFirstFake = 0x7E000000, kFakes = 300;
  for (uint32_t i = 0; i < kFakes; ++i) {
    announce(fake, kFirstFake + i);
    if (i % 64 == 63) client.manager.pump();
  }
  ZelTest::pumpFor({&client.manager}, 50);
  size_t came = 0, went = 0;
  for (auto& e : log.events) {
    if (e.id < kFirstFake || e.id >= kFirstFake + kFakes) continue;
    came += e.kind == 'a';
    went += e.kind == 'u';
  }
  EXPECT_EQ(came, kFakes);
  EXPECT_EQ(went, kFakes - 1);  // each made way for the next
  ServerRecord record{};
  record.size = sizeof record;
  EXPECT_EQ(client.manager.getServerRecord(kFirstFake + kFakes - 1, record), 0);
  EXPECT_EQ(client.manager.getServerRecord(kFirstFake, record), -1);
  EXPECT_FALSE(log.has('u', serverId));

  // The same announcement from a port outside the range, and from a
  // discovery port of another address.
  const struct {
    const char* address;
    uint16_t port;
  } elsewhere[] = {{"127.0.0.1", 0}, {"127.0.0.2", uint16_t(env.settings.portBase + 2)}};
  uint32_t id = kFirstFake + 5000;
  for (const auto& source : elsewhere) {
    SCOPED_TRACE(source.address);
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(source.port);
    inet_pton(AF_INET, source.address, &s.sin_addr);
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&s), sizeof s), 0);
    reports.lines.clear();
    announce(other, ++id);
    ASSERT_TRUE(ZelTest::pumpUntil({&client.manager}, [&] { return reports.contains("not a discovery port"); }));
    EXPECT_FALSE(log.has('a', id));
    ::close(other);
  }
  ::close(fake);
}
