#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <map>
#include <utility>

#include "tests/platform/zelnet/zelnettestsupport.h"

using namespace ZelTest;

namespace {

MessagePacket makeMessage(uint32_t code, uint32_t sender, uint32_t receiver, const std::string& body) {
  MessagePacket m{};
  m.header = {code, kMessageRecordSize, sender, receiver};
  m.body = reinterpret_cast<const uint8_t*>(body.data());
  m.length = uint32_t(body.size());
  return m;
}

class ZelLinks : public ZelnetTest {};

}  // namespace

TEST_F(ZelLinks, RecordsTravelBothWaysWithSenderAndReceiver) {
  startServer("links-1");
  Client& client = addClient();

  // Client to device: a fixed record and a message whose body is carried along.
  TestRecord vp = makeValue(client.linkId, serverId, "ch1/eq/gain", 0.25f);
  ASSERT_EQ(client.manager.send(&vp.header, 0), 0);
  const std::string body = "{\"id\":\"Subscribe\",\"clientName\":\"t\"}";
  MessagePacket subscribe = makeMessage(kPacketMJ, client.linkId, serverId, body);
  ASSERT_EQ(client.manager.send(&subscribe.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 2; }));

  const Received& value = server->records[0];
  EXPECT_EQ(value.code, kTestRecord);
  EXPECT_EQ(value.sender, client.linkId);  // the client id is the link id when it is free
  EXPECT_EQ(value.receiver, serverId);
  TestRecord got{};
  std::memcpy(&got, value.bytes.data(), sizeof got);
  EXPECT_EQ(readText(got.path), "ch1/eq/gain");
  EXPECT_FLOAT_EQ(got.value, 0.25f);
  EXPECT_EQ(std::string(server->records[1].bytes.begin(), server->records[1].bytes.end()), body);
  EXPECT_TRUE(serverSide->isLocal(value.sender));

  // Device to client: the receiver is the client id on the device and the
  // link id at the client; an empty and a large message body survive.
  TestRecord back = makeValue(serverId, value.sender, "ch1/eq/gain", 0.5f);
  ASSERT_EQ(serverSide->sendPacket(&back.header, 0), 0);
  MessagePacket empty = makeMessage(kPacketMZ, serverId, value.sender, "");
  ASSERT_EQ(serverSide->sendPacket(&empty.header, 0), 0);
  std::string large(3 * 1024 * 1024, 'x');
  for (size_t i = 0; i < large.size(); ++i) large[i] = char('a' + i % 26);
  MessagePacket sync = makeMessage(kPacketMZ, serverId, value.sender, large);
  ASSERT_EQ(serverSide->sendPacket(&sync.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return client.handler.records.size() == 3; }));
  for (const Received& r : client.handler.records) {
    EXPECT_EQ(r.sender, serverId);
    EXPECT_EQ(r.receiver, client.linkId);
  }
  EXPECT_TRUE(client.handler.records[1].bytes.empty());
  EXPECT_EQ(std::string(client.handler.records[2].bytes.begin(), client.handler.records[2].bytes.end()), large);

  // A record to a client that does not exist, or from a server that is not
  // registered here, is refused.
  TestRecord nobody = makeValue(serverId, 999, "x", 0);
  EXPECT_EQ(serverSide->sendPacket(&nobody.header, 0), -1);
  TestRecord notMine = makeValue(serverId + 1, value.sender, "x", 0);
  EXPECT_EQ(serverSide->sendPacket(&notMine.header, 0), -1);
}

TEST_F(ZelLinks, ThePumpAfterAWaitDeliversWhatTheWaitFound) {
  startServer("links-wait");
  Client& client = addClient();
  TestRecord first = makeValue(client.linkId, serverId, "a", 0.25f);
  ASSERT_EQ(client.manager.send(&first.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 1; }));  // connected and greeted

  TestRecord second = makeValue(client.linkId, serverId, "b", 0.5f);
  ASSERT_EQ(client.manager.send(&second.header, 0), 0);
  int found = 0;
  for (int i = 0; i < 50 && found == 0; ++i) found = serverSide->wait(100);  // 0 when timed work is due
  ASSERT_GT(found, 0);
  EXPECT_EQ(server->records.size(), 1u);  // waiting delivers nothing
  serverSide->pump();
  ASSERT_EQ(server->records.size(), 2u);
  TestRecord got{};
  std::memcpy(&got, server->records[1].bytes.data(), sizeof got);
  EXPECT_EQ(readText(got.path), "b");
}

TEST_F(ZelLinks, SendingRefusesMalformedRecords) {
  startServer("links-2");
  Client& client = addClient();

  TestRecord wrongSize = makeValue(client.linkId, serverId, "a", 0);
  wrongSize.header.size = 150;
  EXPECT_EQ(client.manager.send(&wrongSize.header, 0), -1);
  TestRecord unterminated = makeValue(client.linkId, serverId, "a", 0);
  std::memset(unterminated.path, 'p', sizeof unterminated.path);
  EXPECT_EQ(client.manager.send(&unterminated.header, 0), -1);
  TestRecord unknownLink = makeValue(client.linkId + 7, serverId, "a", 0);
  EXPECT_EQ(client.manager.send(&unknownLink.header, 0), -1);
  TestRecord unknownServer = makeValue(client.linkId, serverId ^ 0x100, "a", 0);
  EXPECT_EQ(client.manager.send(&unknownServer.header, 0), -1);
  MessagePacket huge{};
  huge.header = {kPacketMJ, 24, client.linkId, serverId};
  static const uint8_t dummy = 0;
  huge.body = &dummy;
  huge.length = kMaxMessageBody + 1;
  EXPECT_EQ(client.manager.send(&huge.header, 0), -1);
  // A record sent after them arrives alone: nothing of the refused went out.
  TestRecord fine = makeValue(client.linkId, serverId, "fine", 0);
  EXPECT_EQ(client.manager.send(&fine.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return !server->records.empty(); }));
  ASSERT_EQ(server->records.size(), 1u);
  TestRecord got{};
  std::memcpy(&got, server->records[0].bytes.data(), sizeof got);
  EXPECT_EQ(readText(got.path), "fine");
}

TEST_F(ZelLinks, MeterRecordReachesEveryOpenLinkOnly) {
  startServer("links-3");
  Client& client = addClient(false);
  RecordingHandler second, closed;
  uint32_t secondLink = 0, closedLink = 0;
  EXPECT_EQ(client.manager.addLinkHandler(secondLink, &second), 0);
  EXPECT_EQ(client.manager.addLinkHandler(closedLink, &closed), 0);
  ASSERT_TRUE(client.open());
  ASSERT_EQ(client.manager.openLink(secondLink, serverId, 1, 0), 0);
  ASSERT_EQ(client.manager.openLink(closedLink, serverId, 1, 0), 0);
  ASSERT_EQ(client.manager.openLink(closedLink, serverId, 0, 1), 0);
  // A second client process (its own manager) with a link open as well.
  // Once the device has a record from each, it holds both connections.
  Client& other = addClient();
  for (Client* c : {&client, &other}) {
    TestRecord hello = makeValue(c->linkId, serverId, "hello", 0);
    ASSERT_EQ(c->manager.send(&hello.header, 0), 0);
  }
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 2; }));

  // A meter record's size; the library knows nothing of its layout but its code.
  struct {
    PacketHeader header;
    uint8_t rest[1304 - sizeof(PacketHeader)];
  } meter{};
  meter.header = {kPacketBM, sizeof meter, serverId, 0};
  meter.rest[280 - sizeof(PacketHeader)] = 25;
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), 2);  // two connections
  // A second record follows on the same connections: once the open links
  // have it, the closed one would have had the first.
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), 2);
  ASSERT_TRUE(pumpUntil([&] {
    return client.handler.count(kPacketBM) == 2 && second.count(kPacketBM) == 2 && other.handler.count(kPacketBM) == 2;
  }));
  EXPECT_EQ(closed.count(kPacketBM), 0u);
  EXPECT_EQ(client.handler.count(kPacketBM), 2u);
  const Received& r = client.handler.records.back();
  EXPECT_EQ(r.sender, serverId);
  EXPECT_EQ(r.receiver, 0u);
  EXPECT_EQ(r.bytes[280], 25);

  meter.header.code = kTestRecord;
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), -1);
}

TEST_F(ZelLinks, ClientsWithTheSameLinkIdNeverSeeEachOthersRecords) {
  startServer("links-4");
  Client& a = addClient();
  Client& b = addClient();
  ASSERT_EQ(a.linkId, b.linkId);  // both are the first link of their process
  TestRecord fromA = makeValue(a.linkId, serverId, "from/a", 0.1f);
  TestRecord fromB = makeValue(b.linkId, serverId, "from/b", 0.2f);
  EXPECT_EQ(a.manager.send(&fromA.header, 0), 0);
  pumpUntil([&] { return server->records.size() == 1; });
  EXPECT_EQ(b.manager.send(&fromB.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 2; }));
  const uint32_t idA = server->records[0].sender, idB = server->records[1].sender;
  EXPECT_NE(idA, idB);
  EXPECT_EQ(idA, a.linkId);

  // The device answers each by its client id; each client gets only its own.
  TestRecord toA = makeValue(serverId, idA, "to/a", 1);
  TestRecord toB = makeValue(serverId, idB, "to/b", 1);
  EXPECT_EQ(serverSide->sendPacket(&toA.header, 0), 0);
  EXPECT_EQ(serverSide->sendPacket(&toB.header, 0), 0);
  // A later record to each follows on its connection: once each has that
  // one, anything of the other's would have come before it.
  TestRecord laterA = makeValue(serverId, idA, "later/a", 2);
  TestRecord laterB = makeValue(serverId, idB, "later/b", 2);
  EXPECT_EQ(serverSide->sendPacket(&laterA.header, 0), 0);
  EXPECT_EQ(serverSide->sendPacket(&laterB.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return a.handler.records.size() >= 2 && b.handler.records.size() >= 2; }));
  ASSERT_EQ(a.handler.records.size(), 2u);
  ASSERT_EQ(b.handler.records.size(), 2u);
  TestRecord got{};
  std::memcpy(&got, a.handler.records[0].bytes.data(), sizeof got);
  EXPECT_EQ(readText(got.path), "to/a");
  EXPECT_EQ(a.handler.records[0].receiver, a.linkId);
  std::memcpy(&got, b.handler.records[0].bytes.data(), sizeof got);
  EXPECT_EQ(readText(got.path), "to/b");
  EXPECT_EQ(b.handler.records[0].receiver, b.linkId);
}

TEST_F(ZelLinks, RecordSentRightAfterClosingTheLinkStillArrives) {
  startServer("links-5");
  Client& client = addClient();
  TestRecord first = makeValue(client.linkId, serverId, "first", 0);
  ASSERT_EQ(client.manager.send(&first.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == 1; }));  // connected

  ASSERT_EQ(client.manager.openLink(client.linkId, serverId, 0, 1), 0);
  const std::string body = "{\"id\":\"Unsubscribe\"}";
  MessagePacket unsubscribe = makeMessage(kPacketMJ, client.linkId, serverId, body);
  ASSERT_EQ(client.manager.send(&unsubscribe.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->count(kPacketMJ) == 1; }));
  EXPECT_EQ(std::string(server->records.back().bytes.begin(), server->records.back().bytes.end()), body);
  const uint32_t clientId = server->records.back().sender;

  // After the grace period the idle connection closes, and the device can
  // no longer reach that client.
  ASSERT_TRUE(pumpUntil([&] {
    TestRecord p = makeValue(serverId, clientId, "x", 0);
    return serverSide->sendPacket(&p.header, 0) == -1;
  }));
  EXPECT_TRUE(client.log.errors.empty());  // closing on purpose is no error

  // Opening again connects again.
  ASSERT_TRUE(client.open());
  TestRecord again = makeValue(client.linkId, serverId, "again", 1);
  ASSERT_EQ(client.manager.send(&again.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == 2; }));
}

TEST_F(ZelLinks, HandlersMayRemoveThemselvesWhileRecordsArrive) {
  startServer("links-6");
  Client& client = addClient();
  // A second link of the same connection hears a record sent after the
  // others: once it has it, the others have been handed out.
  RecordingHandler marker;
  uint32_t markerLink = 0;
  ASSERT_EQ(client.manager.addLinkHandler(markerLink, &marker), 0);
  ASSERT_EQ(client.manager.openLink(markerLink, serverId, 1, 0), 0);
  TestRecord p = makeValue(client.linkId, serverId, "a", 0);
  EXPECT_EQ(client.manager.send(&p.header, 0), 0);
  TestRecord m = makeValue(markerLink, serverId, "m", 0);
  EXPECT_EQ(client.manager.send(&m.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 2; }));
  const uint32_t clientId = server->records[0].sender, markerId = server->records[1].sender;
  client.handler.onPacket = [&](void*, const PacketHeader*) {
    EXPECT_EQ(client.manager.removeLinkHandler(&client.handler), 0);
    return 0;
  };
  for (int i = 0; i < 5; ++i) {
    TestRecord v = makeValue(serverId, clientId, "b", float(i));
    EXPECT_EQ(serverSide->sendPacket(&v.header, 0), 0);
  }
  TestRecord last = makeValue(serverId, markerId, "last", 0);
  EXPECT_EQ(serverSide->sendPacket(&last.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return marker.records.size() == 1; }));
  EXPECT_EQ(client.handler.records.size(), 1u);
  EXPECT_EQ(client.manager.removeLinkHandler(&client.handler), -1);
  EXPECT_EQ(client.manager.removeLinkHandler(&marker), 0);
}

TEST_F(ZelLinks, ServerThatStopsAnsweringConnectionsIsReportedRefused) {
  startServer("links-7");
  Client& client = addClient(false);
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(client.manager.getServerRecord(serverId, record), 0);
  serverSide.reset();  // gone without a goodbye: still listed for a few rounds

  EXPECT_EQ(client.manager.openLink(client.linkId, serverId, 1, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return !client.log.errors.empty(); }));
  EXPECT_EQ(client.log.errors[0].code, kErrorConnectionRefused);
  EXPECT_EQ(client.log.errors[0].port, record.port);
  EXPECT_EQ(client.log.errors[0].address, "127.0.0.1");
}

TEST_F(ZelLinks, AConnectionThatOpensLinkAfterLinkIsServedForEver) {
  // Each closed link keeps its client id for the records sent right after
  // closing it; once the table is full the oldest closed one makes room.
  startServer("links-8");
  Client& client = addClient(false);
  constexpr uint32_t kLinks = 1100;  // past the table of one connection
  for (uint32_t i = 1; i <= kLinks; ++i) {
    RecordingHandler handler;
    uint32_t link = 0;
    ASSERT_EQ(client.manager.addLinkHandler(link, &handler), 0);
    ASSERT_EQ(client.manager.openLink(link, serverId, 1, 0), 0) << i;
    TestRecord r = makeValue(link, serverId, "x", float(i));
    ASSERT_EQ(client.manager.send(&r.header, 0), 0);
    ASSERT_EQ(client.manager.openLink(link, serverId, 0, 1), 0);
    TestRecord after = makeValue(link, serverId, "after", float(i));
    ASSERT_EQ(client.manager.send(&after.header, 0), 0);
    if (i % 100 == 0) {
      ASSERT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == 2 * i; })) << i;
    }
    ASSERT_EQ(client.manager.removeLinkHandler(&handler), 0);
  }
  ASSERT_TRUE(pumpUntil([&] { return server->count(kTestRecord) == 2 * kLinks; }));
  EXPECT_FALSE(serverReports.contains("too many links"));
}

TEST_F(ZelLinks, StopSendsWhatIsStillQueuedBeforeItCloses) {
  startServer("links-stop");
  Client& client = addClient(false);
  // The connection is still being made when the record is queued and the
  // client stops: the record goes out all the same.
  ASSERT_TRUE(client.open());
  const std::string body = "{\"id\":\"Unsubscribe\"}";
  MessagePacket goodbye = makeMessage(kPacketMJ, client.linkId, serverId, body);
  ASSERT_EQ(client.manager.send(&goodbye.header, 0), 0);
  client.manager.stop();
  ASSERT_TRUE(ZelTest::pumpUntil({&*serverSide}, [&] { return server->count(kPacketMJ) == 1; }));
  EXPECT_EQ(std::string(server->records.back().bytes.begin(), server->records.back().bytes.end()), body);
  // What the client heard of the server is in its report lines too.
  EXPECT_TRUE(client.reports.contains("server " + std::to_string(serverId) +
                                      " available: QV410 (type SPK, serial links-stop)"));
}

// A loop waits on one descriptor for every socket of the pump, however many
// there are; a meter record reaches each of many open links, also when one
// of them closes another's link while it is delivered.
TEST_F(ZelLinks, ManyLinksWaitOnOneDescriptorAndEachGetsTheMeters) {
  startServer("links-many");
  Client& client = addClient();
  std::vector<std::unique_ptr<RecordingHandler>> handlers;
  std::vector<uint32_t> linkIds;
  for (int i = 0; i < 12; ++i) {
    handlers.push_back(std::make_unique<RecordingHandler>());
    uint32_t id = 0;
    ASSERT_EQ(client.manager.addLinkHandler(id, handlers.back().get()), 0);
    ASSERT_EQ(client.manager.openLink(id, serverId, 1, 0), 0);
    linkIds.push_back(id);
  }
  Client& other = addClient();  // a second connection on the device side
  // Once the device has a record from each, it holds both connections.
  for (Client* c : {&client, &other}) {
    TestRecord hello = makeValue(c->linkId, serverId, "hello", 0);
    ASSERT_EQ(c->manager.send(&hello.header, 0), 0);
  }
  ASSERT_TRUE(pumpUntil([&] { return server->records.size() == 2; }));

  pollfd fds[4];
  ASSERT_EQ(client.manager.getPollDescriptors(fds, 4), 1);

  struct {
    PacketHeader header;
    uint8_t rest[1304 - sizeof(PacketHeader)];
  } meter{};
  meter.header = {kPacketBM, sizeof meter, serverId, 0};
  // The first link to hear the first record closes the last one's link.
  bool closed = false;
  handlers[0]->onPacket = [&](void*, const PacketHeader*) {
    if (!std::exchange(closed, true)) {
      EXPECT_EQ(client.manager.openLink(linkIds.back(), serverId, 0, 1), 0);
    }
    return 0;
  };
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), 2);
  ASSERT_EQ(::poll(fds, 1, 2000), 1);  // the set wakes the loop
  client.manager.pump();
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), 2);
  // A third follows on the same connections: once it is there, the closed
  // link would have had any of the first two.
  EXPECT_EQ(serverSide->sendMeterPacket(&meter.header), 2);
  ASSERT_TRUE(pumpUntil([&] { return handlers[0]->count(kPacketBM) == 3 && other.handler.count(kPacketBM) == 3; }));
  EXPECT_EQ(client.handler.count(kPacketBM), 3u);
  for (size_t i = 0; i + 1 < handlers.size(); ++i) EXPECT_EQ(handlers[i]->count(kPacketBM), 3u) << i;
  EXPECT_EQ(handlers.back()->count(kPacketBM), 0u);  // closed before its turn
  for (auto& h : handlers) EXPECT_EQ(client.manager.removeLinkHandler(h.get()), 0);
}

TEST_F(ZelLinks, BodiesThatMayInflateToTheCapGoOnePerPassWhileOtherServersAreServed) {
  // The records are decoded on the pump's thread: one device's bodies that
  // may each inflate to the cap must not hold up another device's records.
  startServer("calm-1");
  TestServer bomber(*serverSide);
  const uint32_t bomberId = bomber.registerAs("KR7", "bomb-1");
  Client& client = addClient();
  ASSERT_TRUE(pumpUntil([&] { return client.log.find('a', "bomb-1") != nullptr; }));
  ASSERT_EQ(client.manager.openLink(client.linkId, bomberId, 1, 0), 0);
  for (uint32_t to : {serverId, bomberId}) {
    TestRecord hello = makeValue(client.linkId, to, "hello", 0);
    ASSERT_EQ(client.manager.send(&hello.header, 0), 0);
  }
  ASSERT_TRUE(pumpUntil([&] { return !server->records.empty() && !bomber.records.empty(); }));

  // 16 KiB of zlib may inflate past the cap. All of it is on its way before
  // the client reads any of it.
  constexpr int kBodies = 6;
  const std::string body(16 * 1024, 'z');
  const uint32_t atBomber = bomber.records.back().sender;
  for (int i = 0; i < kBodies; ++i) {
    MessagePacket m = makeMessage(kPacketMZ, bomberId, atBomber, body);
    ASSERT_EQ(serverSide->sendPacket(&m.header, 0), 0);
  }
  TestRecord after = makeValue(bomberId, atBomber, "after", 1);
  ASSERT_EQ(serverSide->sendPacket(&after.header, 0), 0);
  TestRecord calm = makeValue(serverId, server->records.back().sender, "calm", 2);
  ASSERT_EQ(serverSide->sendPacket(&calm.header, 0), 0);
  serverSide->pump();

  struct Delivery {
    int pass;
    uint32_t code, sender;
  };
  std::vector<Delivery> deliveries;
  int pass = 0;
  client.handler.onPacket = [&](void*, const PacketHeader* p) {
    deliveries.push_back({pass, p->code, p->sender});
    return 0;
  };
  const int64_t end = nowMs() + 5000;
  while (deliveries.size() < kBodies + 2 && nowMs() < end) {
    client.manager.wait(50);  // at once while frames wait for their pass
    ++pass;
    client.manager.pump();
    serverSide->pump();
  }
  ASSERT_EQ(deliveries.size(), size_t(kBodies + 2));
  std::map<int, int> bodiesPerPass;
  int calmPass = 0, secondBodyPass = 0, bodies = 0;
  for (const Delivery& d : deliveries) {
    if (d.code == kPacketMZ && ++bodies == 2) secondBodyPass = d.pass;
    if (d.code == kPacketMZ) ++bodiesPerPass[d.pass];
    if (d.sender == serverId) calmPass = d.pass;
  }
  for (const auto& [at, count] : bodiesPerPass) EXPECT_EQ(count, 1) << "pass " << at;
  EXPECT_LE(calmPass, secondBodyPass);  // not behind the bomber's bodies
  // The bomber's own records keep their order: its value comes last.
  uint32_t lastOfBomber = 0;
  for (const Delivery& d : deliveries)
    if (d.sender == bomberId) lastOfBomber = d.code;
  EXPECT_EQ(lastOfBomber, kTestRecord);
}
