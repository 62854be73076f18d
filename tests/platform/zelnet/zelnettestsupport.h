// Helpers of the network library tests: a private port range and folder
// per test, pumping with a bound, and recording handlers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/zelpackets.h"
#include "platform/zelnet/zelnet.h"

namespace ZelTest {

using namespace Korvalis::ZEL;

inline int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline bool udpPortFree(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// A temporary folder that HOME, XDG_* and APPDATA point at, and settings with
// a port range of their own (tests run in parallel processes) and quick rounds.
class TestEnvironment {
 public:
  TestEnvironment() {
    char pattern[] = "/tmp/zelnet-test-XXXXXX";
    folder = ::mkdtemp(pattern);
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "APPDATA"})
      ::setenv(v, folder.c_str(), 1);
    std::mt19937 rng(uint32_t(::getpid()) * 2654435761u ^ uint32_t(nowMs()));
    for (int attempt = 0; attempt < 200; ++attempt) {
      const uint16_t base = uint16_t(20000 + (rng() % 800) * 10);
      bool free = true;
      for (uint16_t i = 0; i < 8 && free; ++i) free = udpPortFree(uint16_t(base + i));
      if (free) {
        settings.portBase = base;
        break;
      }
    }
    settings.portCount = 8;
    settings.probeIntervalMs = 250;
    settings.linkGraceMs = 300;
    settings.transferTimeoutMs = 5000;
    settings.fileRoot = folder + "/files";
  }
  ~TestEnvironment() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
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
class TestServer : public RecordingHandler {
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
    manager.registerServer(id, this, r, 0);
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

inline ParamValuePacket makeValue(uint32_t sender, uint32_t receiver, const char* path, float value) {
  ParamValuePacket p{};
  p.header = {kPacketVP, sizeof p, sender, receiver};
  writeText(p.path, path);
  p.value = value;
  return p;
}

// A client manager that has discovered `serial` and opened a link to it.
struct Client {
  Client(const Settings& s, NetworkManager& server, const std::string& serial) : manager(s) {
    manager.start(0);
    manager.addServerListener(&log);
    manager.addErrorListener(&log);
    manager.addLinkHandler(linkId, &handler);
    pumpUntil({&manager, &server}, [&] { return log.find('a', serial) != nullptr; });
    if (const ServerEvent* e = log.find('a', serial)) serverId = e->id;
  }
  bool open() { return manager.openLink(linkId, serverId, 1, 0) == 0; }
  NetworkManager manager;
  ServerListenerLog log;
  RecordingHandler handler;
  uint32_t linkId = 0;
  uint32_t serverId = 0;
};

}  // namespace ZelTest
