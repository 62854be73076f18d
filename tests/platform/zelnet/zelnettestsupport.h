// Helpers of the network library tests: a private home and port range per
// test, a record of the tests' own, pumping with a bound, recording
// handlers, and the fixture most tests share (a device side with one test
// server and clients that found it).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/zelnet/recordlayouts.h"
#include "platform/zelnet/zelnet.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

namespace ZelTest {

using namespace Korvalis::ZEL;

inline int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A fixed record of the tests' own (a path and a value), entered with the
// library's record layouts the way the protocol enters its records, so the
// library checks it like one of them.
struct TestRecord {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  float value;
};
static_assert(sizeof(TestRecord) == 152);
inline constexpr uint32_t kTestRecord = makePacketCode('T', 'V');

inline const char* checkTestRecord(const void* record) {
  return isTerminated(static_cast<const TestRecord*>(record)->path) ? nullptr : "unterminated path";
}

inline TestRecord makeValue(uint32_t sender, uint32_t receiver, const char* path, float value) {
  TestRecord p{};
  p.header = {kTestRecord, sizeof p, sender, receiver};
  writeText(p.path, path);
  p.value = value;
  return p;
}

// A temporary home that HOME, XDG_* and APPDATA point into, the test record
// entered, and settings with ports of their own (tests run in parallel
// processes: six discovery ports and the four announcement ports after them
// lie in one block found free) and quick rounds.
class TestEnvironment {
 public:
  TestEnvironment() : home("zelnet-test"), folder(home.path()) {
    EXPECT_TRUE(addRecordLayout(kTestRecord, sizeof(TestRecord), &checkTestRecord));
    const uint16_t base = freePortRange(20000, 800, 10);
    settings = zelTestSettings(base ? base : settings.portBase, 6, 4, 250);
    settings.linkGraceMs = 300;
    settings.transferTimeoutMs = 5000;
    settings.fileRoot = folder + "/files";
  }
  TestHome home;
  std::string folder;
  Settings settings;
};

// Pumps the managers until `done` answers true or `timeoutMs` passed.
inline bool pumpUntil(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int timeoutMs = 5000) {
  const int64_t end = nowMs() + timeoutMs;
  while (true) {
    for (NetworkManager* m : managers) m->pump();
    if (done()) return true;
    if (nowMs() >= end) return false;
    managers.front()->wait(2);
  }
}

inline void pumpFor(std::vector<NetworkManager*> managers, int ms) {
  pumpUntil(
      managers, [] { return false; }, ms);
}

struct Received {
  uint32_t code = 0;
  uint32_t sender = 0;
  uint32_t receiver = 0;
  std::vector<uint8_t> bytes;  // the fixed record, or a message record's body
  void* context = nullptr;
};

// Keeps a copy of every record handed to it.
class RecordingHandler : public IEventHandler {
 public:
  int32_t handlePacket(void* context, const PacketHeader* packet) override {
    Received r;
    r.code = packet->code;
    r.sender = packet->sender;
    r.receiver = packet->receiver;
    r.context = context;
    if (isMessageCode(packet->code)) {
      const auto* m = reinterpret_cast<const MessagePacket*>(packet);
      r.bytes.assign(m->body, m->body + m->length);
    } else {
      const auto* p = reinterpret_cast<const uint8_t*>(packet);
      r.bytes.assign(p, p + packet->size);
    }
    records.push_back(std::move(r));
    if (onPacket) return onPacket(context, packet);
    return 0;
  }
  size_t count(uint32_t code) const {
    size_t n = 0;
    for (auto& r : records) n += r.code == code;
    return n;
  }
  std::vector<Received> records;
  std::function<int32_t(void*, const PacketHeader*)> onPacket;
};

// A device-side handler in the manner of the simulator's server: answers
// "RF" with "DF" status 3 (or `answer`), hands file records to the file
// transfer manager and records everything.
class TestServer final : public RecordingHandler {
 public:
  explicit TestServer(NetworkManager& m) : manager(m) {
    onPacket = [this](void* context, const PacketHeader* packet) -> int32_t {
      if (packet->code == kPacketRF) {
        const auto* rq = reinterpret_cast<const FileRequestPacket*>(packet);
        FileReplyPacket reply{};
        reply.header = {kPacketDF, sizeof reply, packet->receiver, packet->sender};
        reply.tag = rq->tag;
        reply.status = answer;
        return manager.sendPacket(&reply.header, 0);
      }
      if (packet->code == kPacketAF || packet->code == kPacketDF || packet->code == kPacketSF)
        return manager.getFileTransferManager().filePacket(context, packet);
      return manager.unhandledPacket(context, packet);
    };
  }
  uint32_t registerAs(const char* model, const char* serial) {
    ServerRegistration r{24, model, "SPK", nullptr, serial, 0};
    uint32_t id = 0;
    EXPECT_EQ(manager.registerServer(id, this, r, 0), 0);
    return id;
  }
  NetworkManager& manager;
  int16_t answer = kFileStatusSubscribed;
};

struct ServerEvent {
  char kind;  // 'a' available, 'u' unavailable, 'c' changed
  uint32_t id;
  std::string name, deviceType, identifier;
};

class ServerListenerLog : public IServerListener, public IErrorListener {
 public:
  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    events.push_back({'a', id, info.name, info.deviceType, info.identifier});
  }
  void serverUnavailable(uint32_t id) override { events.push_back({'u', id, {}, {}, {}}); }
  void serverChanged(uint32_t id) override { events.push_back({'c', id, {}, {}, {}}); }
  void errorReported(const NetworkErrorInfo& info) override {
    errors.push_back({info.code, info.address ? info.address : "", info.port, info.flag});
  }
  const ServerEvent* find(char kind, const std::string& identifier) const {
    for (auto& e : events)
      if (e.kind == kind && e.identifier == identifier) return &e;
    return nullptr;
  }
  bool has(char kind, uint32_t id) const {
    for (auto& e : events)
      if (e.kind == kind && e.id == id) return true;
    return false;
  }
  struct Error {
    int32_t code;
    std::string address;
    uint16_t port;
    uint8_t flag;
  };
  std::vector<ServerEvent> events;
  std::vector<Error> errors;
};

// Collects the report lines of one manager.
struct ReportLog {
  static void collect(void* context, const char* text) { static_cast<ReportLog*>(context)->lines.push_back(text); }
  void attach(NetworkManager& m) { m.setReportFunction(&ReportLog::collect, this); }
  bool contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

// A started client manager with one link handler, which logs what it hears
// of servers and errors and its report lines. It finds servers by itself.
struct Watcher {
  explicit Watcher(const Settings& s) : manager(s) {
    reports.attach(manager);
    EXPECT_EQ(manager.addServerListener(&log), 0);
    EXPECT_EQ(manager.addErrorListener(&log), 0);
    EXPECT_EQ(manager.addLinkHandler(linkId, &handler), 0);
    EXPECT_EQ(manager.start(0), 0);
  }
  virtual ~Watcher() = default;
  NetworkManager manager;
  ServerListenerLog log;
  ReportLog reports;
  RecordingHandler handler;
  uint32_t linkId = 0;
};

// A client manager that has discovered `serial` (open() opens its link to it).
struct Client : Watcher {
  Client(const Settings& s, NetworkManager& server, const std::string& serial) : Watcher(s) {
    pumpUntil({&manager, &server}, [&] { return log.find('a', serial) != nullptr; });
    if (const ServerEvent* e = log.find('a', serial)) serverId = e->id;
  }
  bool open() { return manager.openLink(linkId, serverId, 1, 0) == 0; }
  uint32_t serverId = 0;
};

// The set-up most tests share: env, then (startServer) a device-side
// manager with the test server registered, then (addClient) client managers
// of their own, as separate application processes would have, that found
// that server, or (addWatcher) that just listen. Change env.settings before
// starting anything.
class ZelnetTest : public ::testing::Test {
 protected:
  // Starts the device side; its report lines go to serverReports.
  void startServer(const std::string& serverSerial, const char* model = "QV410") {
    serial = serverSerial;
    serverSide.emplace(env.settings);
    serverReports.attach(*serverSide);
    ASSERT_EQ(serverSide->start(0), 0);
    server.emplace(*serverSide);
    serverId = server->registerAs(model, serial.c_str());
    ASSERT_NE(serverId, 0u);
  }
  // A new client that found the server; with `open`, its link is open too.
  Client& addClient(bool open = true) {
    auto client = std::make_unique<Client>(env.settings, *serverSide, serial);
    Client& c = *client;
    clients.push_back(std::move(client));
    EXPECT_EQ(c.serverId, serverId);
    if (open) {
      EXPECT_TRUE(c.open());
    }
    return c;
  }
  Watcher& addWatcher() {
    clients.push_back(std::make_unique<Watcher>(env.settings));
    return *clients.back();
  }
  // The device side (while it runs) and every client.
  std::vector<NetworkManager*> managers() {
    std::vector<NetworkManager*> all;
    if (serverSide) all.push_back(&*serverSide);
    for (auto& c : clients) all.push_back(&c->manager);
    return all;
  }
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    return ZelTest::pumpUntil(managers(), done, timeoutMs);
  }
  void pumpFor(int ms) { ZelTest::pumpFor(managers(), ms); }

  TestEnvironment env;
  std::string serial;
  ReportLog serverReports;
  std::optional<NetworkManager> serverSide;
  std::optional<TestServer> server;
  uint32_t serverId = 0;
  std::vector<std::unique_ptr<Watcher>> clients;
};

}  // namespace ZelTest
