/*
 * Plays a client against a device over the network, with the test itself driving all progress by
 * pumping the manager. The callbacks at the end record servers and incoming packets, and the
 * waiting and searching helpers read those records. A test normally discovers a server and
 * subscribes to it before sending, because subscribing stores the server id that the outgoing
 * headers carry.
 */
#include "testclient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "simulator/core/attributes/attribute.h"
#include "tests/platform/zelnet/testnetworksettings.h"

using namespace Korvalis::ZEL;

Settings testNetworkSettings(uint16_t portBase) { return zelTestSettings(portBase, 4, 4, 200); }

TestClient::TestClient(uint16_t portBase) : TestClient(testNetworkSettings(portBase)) {}

TestClient::TestClient(const Settings& settings) : manager(settings) {
  manager.setReportFunction([](void*, const char*) {}, nullptr);
  // Listener and link handler are registered before the start, so that nothing arriving early is
  // missed.
  EXPECT_EQ(manager.addServerListener(this), 0);
  EXPECT_EQ(manager.addLinkHandler(linkId, this), 0);
  EXPECT_EQ(manager.start(0), 0);
}

TestClient::~TestClient() {
  // Both registrations point at this object, so they are withdrawn before it goes away.
  EXPECT_EQ(manager.removeLinkHandler(this), 0);
  EXPECT_EQ(manager.removeServerListener(this), 0);
  manager.stop();
}

int64_t TestClient::now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool TestClient::pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const int64_t deadline = now() + timeoutMs;
  for (;;) {
    // Pumps before the first test of the condition, so even a timeout of 0 gives one pass. Waits
    // last at most 20 ms: with 50 ms left it waits 20, with 7 left it waits 7.
    manager.pump();
    if (condition()) return true;
    const int64_t left = deadline - now();
    if (left <= 0) return false;
    manager.wait(static_cast<int32_t>(left < 20 ? left : 20));
  }
}

void TestClient::pumpFor(int milliseconds, bool keepAlive) {
  const int64_t end = now() + milliseconds;
  // Starting from 0 makes the first keep-alive due at once on a clock already past 1000 ms. A run
  // of 2500 ms then sends at about 0, 1000 and 2000 ms. The extra second of timeout lets the
  // condition end the wait.
  int64_t lastAlive = 0;
  pumpUntil(
      [&] {
        if (keepAlive && now() - lastAlive >= kKeepAliveInterval) {
          sendKeepAlive();
          lastAlive = now();
        }
        return now() >= end;
      },
      milliseconds + 1000);
}

uint32_t TestClient::discover(const std::string& model, int timeoutMs) {
  uint32_t found = 0;
  pumpUntil(
      [&] {
        // The whole map is walked in id order, so among several matching servers the highest id
        // wins.
        for (const auto& [id, server] : servers)
          if (server.available && server.name == model) found = id;
        return found != 0;
      },
      timeoutMs);
  return found;
}

bool TestClient::subscribe(uint32_t id) {
  // Stored before sending, since sendMessage() puts it in the header. A true result means the
  // request was handed over, not that the server answered.
  serverId = id;
  if (manager.openLink(linkId, id, 1, 0) != 0) return false;
  MessageAttributes message;
  message.setId("Subscribe");
  EXPECT_TRUE(message.getOrAdd("clientName")->setString("plindor tests"));
  EXPECT_TRUE(message.getOrAdd("clientInternalName")->setString("tests"));
  message.getOrAdd("clientEncoding")->setInt64(kPacketMZ);
  return sendMessage(message, kPacketMJ);
}

bool TestClient::unsubscribe() {
  MessageAttributes message;
  message.setId("Unsubscribe");
  EXPECT_EQ(manager.openLink(linkId, serverId, 0, 1), 0);
  return sendMessage(message, kPacketMJ);
}

bool TestClient::sendMessage(MessageAttributes& message, uint32_t code) {
  OutgoingMessage out;
  if (!encodeMessageBody(out, message, code)) return false;
  out.packet.header = {code, kMessageRecordSize, linkId, serverId};
  return manager.send(&out.packet.header, 0) == 0;
}

bool TestClient::sendRawMessage(uint32_t code, const std::vector<unsigned char>& body) {
  // The body goes out exactly as given, without encoding, so a test can send content that
  // encodeMessageBody() would not produce.
  MessagePacket packet{{code, kMessageRecordSize, linkId, serverId}, body.data(), static_cast<uint32_t>(body.size())};
  return manager.send(&packet.header, 0) == 0;
}

bool TestClient::sendValue(const char* path, float value) {
  ParamValuePacket packet{};
  packet.header = {kPacketVP, sizeof(packet), linkId, serverId};
  writeText(packet.path, path);
  packet.value = value;
  return manager.send(&packet.header, 0) == 0;
}

bool TestClient::sendText(const char* path, const char* text) {
  ParamStringPacket packet{};
  packet.header = {kPacketSP, sizeof(packet), linkId, serverId};
  writeText(packet.path, path);
  writeText(packet.text, text);
  return manager.send(&packet.header, 0) == 0;
}

bool TestClient::sendKeepAlive() {
  KeepAlivePacket packet{{kPacketAK, sizeof(KeepAlivePacket), linkId, serverId}};
  lastKeepAlive = now();
  return manager.send(&packet.header, 0) == 0;
}

int TestClient::findMessage(const std::string& id, size_t from) const {
  for (size_t i = from; i < received.size(); i++) {
    MessageAttributes message;
    // Records that do not decode as messages are skipped. Passing the last index plus one as the
    // start finds the next match.
    if (received[i].decode(message) && id == message.getId()) return static_cast<int>(i);
  }
  return -1;
}

int TestClient::findValue(const char* path, uint32_t code, size_t from) const {
  // The code is compared first, so only records of the requested kind are read as value packets.
  for (size_t i = from; i < received.size(); i++)
    if (received[i].header().code == code && readText(received[i].as<ParamValuePacket>().path) == path)
      return static_cast<int>(i);
  return -1;
}

int TestClient::countCode(uint32_t code) const {
  int count = 0;
  for (const Received& r : received)
    if (r.header().code == code) count++;
  return count;
}

int32_t TestClient::handlePacket(void*, const PacketHeader* packet) {
  // Keeps a copy, because tests inspect the records long after this call has returned.
  received.push_back(Received{CopiedRecord::of(packet), now()});
  return 0;
}

void TestClient::serverAvailable(uint32_t id, const ServerInfo& info) {
  Server& server = servers[id];
  // A std::string must not be assigned a null pointer, so absent texts become empty.
  server.name = info.name ? info.name : "";
  server.deviceType = info.deviceType ? info.deviceType : "";
  server.identifier = info.identifier ? info.identifier : "";
  server.available = true;
}

// The entry stays with its texts, and discover() passes over it until the server is available
// again.
void TestClient::serverUnavailable(uint32_t id) { servers[id].available = false; }
