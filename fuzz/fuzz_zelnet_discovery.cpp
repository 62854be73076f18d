// links: platform_zelnet
//
// The network library's reader of discovery datagrams on the client side:
// announcements and goodbyes, as the probe socket receives them, and the
// list of available servers they build and the listeners are told about.
//
// Input: datagrams, each one byte giving the port it comes from (the offset
// into the discovery ports; 64 and beyond are ports outside them) and a
// chunk (a two-byte length, then the bytes).
//
// Checked: every server reported available can be read back with its
// record, whose texts are terminated; the list stays within its bound.

#include <cstring>
#include <set>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/iserverlistener.h"
#include "platform/zelnet/serverrecord.h"
#include "platform/zelnet/wirefeed.h"

using namespace Korvalis::ZEL;

namespace {

constexpr size_t kMostServers = 1024;  // the library's bound on servers known at once

class Listener : public IServerListener {
 public:
  NetworkManager* manager = nullptr;
  std::set<uint32_t> available;

  void serverAvailable(uint32_t serverId, const ServerInfo& info) override {
    FUZZ_CHECK(info.name && info.deviceType && info.classId && info.identifier);
    FUZZ_CHECK(std::strlen(info.name) < 64 && std::strlen(info.deviceType) < 16);
    FUZZ_CHECK(std::strlen(info.classId) < 40 && std::strlen(info.identifier) < 64);
    ServerRecord record{};
    record.size = sizeof record;
    FUZZ_CHECK(manager->getServerRecord(serverId, record) == 0);
    FUZZ_CHECK(std::memchr(record.address, 0, sizeof record.address) != nullptr);
    FUZZ_CHECK(std::memchr(record.hostName, 0, sizeof record.hostName) != nullptr);
    available.insert(serverId);
    FUZZ_CHECK(available.size() <= kMostServers);
  }
  void serverUnavailable(uint32_t serverId) override { available.erase(serverId); }
  void serverChanged(uint32_t serverId) override { FUZZ_CHECK(available.count(serverId) == 1); }
};

struct NoRecords : IEventHandler {
  int32_t handlePacket(void*, const PacketHeader*) override { return 0; }
};

// Datagrams as the library's servers write them (networkmanager.h).
std::string header(uint16_t kind) {
  std::string out("ZELd", 4);
  const uint16_t head[2] = {1, kind};
  out.append(reinterpret_cast<const char*>(head), sizeof head);
  return out;
}

template <typename T>
void append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendText(std::string& out, const std::string& text, size_t field) {
  std::string bytes = text.substr(0, field - 1);
  bytes.resize(field, '\0');
  out += bytes;
}

std::string announcement(uint32_t serverId, uint32_t bootNonce, const std::string& model, const std::string& host) {
  std::string out = header(2);
  append(out, serverId);
  append(out, uint16_t(40123));
  append(out, uint16_t(0));
  append(out, bootNonce);
  append(out, uint32_t(0x101));
  appendText(out, model, 64);
  appendText(out, "SPK", 16);
  appendText(out, "{4C3E2A10-0000-4000-8000-00000000A001}", 40);
  appendText(out, "123456789", 64);
  appendText(out, host, 64);
  return out;
}

std::string goodbye(uint32_t serverId, uint32_t bootNonce) {
  std::string out = header(3);
  append(out, serverId);
  append(out, bootNonce);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  NoRecords records;
  WireFeed feed(WireFeed::Side::kClient, records);
  Listener listener;
  listener.manager = &feed.manager();
  (void)feed.manager().addServerListener(&listener);
  while (!input.empty()) {
    const uint16_t port = input.byte() & 0x7F;
    const std::string_view datagram = input.chunk();
    feed.feedDatagram(datagram.data(), datagram.size(), port);
  }
  (void)feed.manager().removeServerListener(&listener);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  auto datagram = [](std::string& out, uint8_t port, const std::string& bytes) {
    out.push_back(char(port));
    appendChunk(out, bytes);
  };
  std::string arrive, renamed, reboot;
  datagram(arrive, 1, announcement(0x123401, 77, "QV410", "studio"));
  datagram(arrive, 2, announcement(0x567802, 78, "QV470", "studio"));
  datagram(arrive, 1, goodbye(0x123401, 77));
  datagram(arrive, 100, announcement(0x99AA03, 5, "QV490", "elsewhere"));  // not a discovery port
  datagram(renamed, 0, announcement(0x123401, 77, "QV410", "studio"));
  datagram(renamed, 0, announcement(0x123401, 77, "QV410", "stage"));
  datagram(reboot, 3, announcement(0x123401, 77, "KR7", "studio"));
  datagram(reboot, 3, announcement(0x123401, 91, "KR7", "studio"));
  datagram(reboot, 4, goodbye(0x123401, 91));
  return {{"announce-and-goodbye", arrive}, {"host-renamed", renamed}, {"new-boot", reboot}};
}
