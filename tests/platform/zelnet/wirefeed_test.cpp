/*
 * Drives a WireFeed from memory, with hand-built bytes in place of sockets, and checks what
 * reaches a recording handler. The helpers nest: a greeting or keep-alive is built as a payload,
 * then wrapped by the framing helper, and the resulting strings are joined into one stream. One
 * test plays a device's peer, where the order is greeting, link frame, then records; the other
 * plays a client's server and also feeds discovery datagrams.
 */
#include "platform/zelnet/wirefeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/iserverlistener.h"
#include "platform/zelnet/transportrecords.h"

using namespace Korvalis::ZEL;

namespace {

struct Recorder : IEventHandler {
  std::vector<PacketHeader> records;
  // Keeps a copy of the header alone, so the ids can still be compared after the call has
  // returned.
  int32_t handlePacket(void*, const PacketHeader* packet) override {
    records.push_back(*packet);
    return 0;
  }
};

// The length field counts the kind byte but not itself: a 16-byte header gives a length of 17 and
// 21 bytes in all. It is copied in host order, which matches the literal bytes below on a
// little-endian machine.
std::string frame(uint8_t kind, const void* payload, size_t length) {
  std::string out(5, '\0');
  const uint32_t frameLength = uint32_t(1 + length);
  std::memcpy(out.data(), &frameLength, 4);
  out[4] = char(kind);
  return out + std::string(static_cast<const char*>(payload), length);
}

std::string hello() {
  uint8_t h[12] = {'Z', 'E', 'L', 'd', 1, 0, 0, 0};
  const uint32_t id = WireFeed::kServerId;
  std::memcpy(h + 8, &id, 4);
  return frame(1, h, sizeof h);
}

std::string keepAlive(uint32_t sender, uint32_t receiver) {
  const PacketHeader h{makePacketCode('A', 'K'), sizeof(PacketHeader), sender, receiver};
  return frame(3, &h, sizeof h);
}

}  // namespace

// The feed reads bytes as a connection's socket would deliver them: in any
// pieces, greeting first on the device side, and bad input closes it.
TEST(ZelWireFeed, DeviceSideReadsFramesInPiecesAndClosesOnBadInput) {
  Recorder device;
  WireFeed feed(WireFeed::Side::kDevice, device);
  const uint32_t link[2] = {5, 1};
  const std::string stream = hello() + frame(2, link, sizeof link) + keepAlive(5, WireFeed::kServerId);
  // A frame still incomplete is not an error, so each single byte must be accepted.
  for (char byte : stream) ASSERT_TRUE(feed.feedStream(&byte, 1));
  ASSERT_EQ(device.records.size(), 1u);
  EXPECT_EQ(device.records[0].sender, 5u);

  // The answer the device sends stays queued for the caller.
  const PacketHeader answer{makePacketCode('A', 'K'), sizeof(PacketHeader), WireFeed::kServerId, 5};
  ASSERT_EQ(feed.manager().sendPacket(&answer, 0), 0);
  const std::vector<uint8_t> out = feed.takeOutput();
  const std::string expected = keepAlive(WireFeed::kServerId, 5);
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);
  EXPECT_TRUE(feed.takeOutput().empty());

  // Length 1 covers just the kind byte, so this frame is complete and is refused for its kind, 9.
  const uint8_t unknownKind[] = {1, 0, 0, 0, 9};
  EXPECT_FALSE(feed.feedStream(unknownKind, sizeof unknownKind));
  // A sound frame no longer helps: once refused, the stream stays refused and the record count
  // stays at 1.
  const std::string more = keepAlive(5, WireFeed::kServerId);
  EXPECT_FALSE(feed.feedStream(more.data(), more.size()));
  EXPECT_EQ(device.records.size(), 1u);

  Recorder ungreeted;
  WireFeed rude(WireFeed::Side::kDevice, ungreeted);
  EXPECT_FALSE(rude.feedStream(more.data(), more.size()));
  EXPECT_TRUE(ungreeted.records.empty());
}

TEST(ZelWireFeed, ClientSideDeliversToItsLinkAndReadsDiscovery) {
  Recorder client;
  WireFeed feed(WireFeed::Side::kClient, client);
  // Receiver 0 is delivered as well as the link's own id, hence two records. The dropped third
  // does not fail the stream.
  const std::string records = keepAlive(WireFeed::kServerId, WireFeed::kLinkId) + keepAlive(WireFeed::kServerId, 0) +
                              keepAlive(WireFeed::kServerId + 1, WireFeed::kLinkId);  // from another server: dropped
  ASSERT_TRUE(feed.feedStream(records.data(), records.size()));
  EXPECT_EQ(client.records.size(), 2u);

  struct Listener : IServerListener {
    std::vector<uint32_t> available;
    void serverAvailable(uint32_t id, const ServerInfo&) override { available.push_back(id); }
    void serverUnavailable(uint32_t) override {}
    void serverChanged(uint32_t) override {}
  } listener;
  ASSERT_EQ(feed.manager().addServerListener(&listener), 0);
  std::vector<uint8_t> announcement(272, 0);
  // Little-endian, the magic lies in memory as the same four letters that open the greeting.
  const uint32_t magic = 0x644C455A, serverId = 0x4201, nonce = 9;
  const uint16_t version = 1, kind = 2, port = 4000;
  std::memcpy(&announcement[0], &magic, 4);
  std::memcpy(&announcement[4], &version, 2);
  std::memcpy(&announcement[6], &kind, 2);
  std::memcpy(&announcement[8], &serverId, 4);
  std::memcpy(&announcement[12], &port, 2);
  std::memcpy(&announcement[16], &nonce, 4);
  feed.feedDatagram(announcement.data(), announcement.size(), 1000);  // not from a discovery port: dropped
  EXPECT_TRUE(listener.available.empty());
  feed.feedDatagram(announcement.data(), announcement.size());
  feed.feedDatagram(announcement.data(), 100);  // cut short: dropped
  EXPECT_EQ(listener.available, std::vector<uint32_t>{serverId});
  // The listener is declared after the feed and so destroyed before it; removing it first leaves
  // the manager no dangling pointer.
  ASSERT_EQ(feed.manager().removeServerListener(&listener), 0);
}
