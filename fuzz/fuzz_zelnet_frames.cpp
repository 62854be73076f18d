// links: protocol platform_zelnet
// dict: server.dict
//
// The network library's reader of a connection's byte stream: frame lengths
// and kinds, the greeting, link frames, fixed records checked against their
// layouts (the protocol's entered, as both programs run) and message records
// with their bodies; on the device side (a client's connection to a server)
// and on the client side (a server's connection to a link), with the input
// arriving in pieces of any size.
//
// Input: one byte of choices (bit 0: the client side; bits 1-7: the size of
// the pieces the stream arrives in, 0 for all at once), then the stream.
//
// Checked: every record handed to the handler is whole and within the
// library's bounds, and every byte of it can be read.

#include <cstring>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/recordlayouts.h"
#include "platform/zelnet/wirefeed.h"
#include "protocol/protocollibrary.h"
#include "protocol/protocolrecords.h"

using namespace Korvalis::ZEL;

namespace {

constexpr uint8_t kHello = 1;
constexpr uint8_t kLink = 2;
constexpr uint8_t kRecord = 3;

volatile uint8_t sink;

class RecordReader : public IEventHandler {
 public:
  NetworkManager* manager = nullptr;
  bool clientSide = false;

  int32_t handlePacket(void* context, const PacketHeader* packet) override {
    uint8_t sum = 0;
    if (isMessageCode(packet->code)) {
      const auto* message = reinterpret_cast<const MessagePacket*>(packet);
      FUZZ_CHECK(message->header.size == kMessageRecordSize);
      FUZZ_CHECK(message->length <= kMaxMessageBody);
      FUZZ_CHECK(message->length == 0 || message->body != nullptr);
      for (uint32_t i = 0; i < message->length; ++i) sum += message->body[i];
    } else {
      FUZZ_CHECK(packet->size >= sizeof(PacketHeader) && packet->size <= kLargestFixedRecord);
      FUZZ_CHECK(checkFixedRecord(packet, packet->size) == nullptr);
      const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
      for (uint32_t i = 0; i < packet->size; ++i) sum += bytes[i];
    }
    sink = sum;
    // The client side hands what it does not know to the library, as the
    // application does (file-transfer replies among them).
    if (clientSide) manager->defaultHandling(context, packet);
    return 0;
  }
};

std::string frame(uint8_t kind, const void* payload, size_t length) {
  std::string out(5 + length, '\0');
  const uint32_t frameLength = uint32_t(1 + length);
  std::memcpy(out.data(), &frameLength, 4);
  out[4] = char(kind);
  if (length) std::memcpy(out.data() + 5, payload, length);
  return out;
}

std::string hello() {
  uint8_t h[12] = {'Z', 'E', 'L', 'd', 1, 0, 0, 0};
  const uint32_t id = WireFeed::kServerId;
  std::memcpy(h + 8, &id, 4);
  return frame(kHello, h, sizeof h);
}

std::string link(uint32_t linkId, uint32_t open) {
  const uint32_t l[2] = {linkId, open};
  return frame(kLink, l, sizeof l);
}

template <typename Record>
std::string recordFrame(const Record& record) {
  return frame(kRecord, &record, sizeof record);
}

std::string messageFrame(uint32_t code, uint32_t sender, uint32_t receiver, const std::string& body) {
  MessagePacketWire wire{};
  wire.header = {code, kMessageRecordSize, sender, receiver};
  wire.length = uint32_t(body.size());
  std::string payload(reinterpret_cast<const char*>(&wire), sizeof wire);
  return frame(kRecord, (payload + body).data(), payload.size() + body.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ProtocolLibrary::registerLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t choices = input.byte();
  RecordReader reader;
  reader.clientSide = (choices & 1) != 0;
  WireFeed feed(reader.clientSide ? WireFeed::Side::kClient : WireFeed::Side::kDevice, reader);
  reader.manager = &feed.manager();
  const size_t piece = choices >> 1;
  while (!input.empty()) {
    const std::string_view bytes = piece ? input.take(piece) : input.rest();
    if (!feed.feedStream(bytes.data(), bytes.size())) break;
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // A client's stream to a device: greeting, a link, records and messages.
  ParamValuePacket value{};
  value.header = {kPacketVP, sizeof value, 5, WireFeed::kServerId};
  writeText(value.path, "line/ch1/gain");
  value.value = 0.5f;
  ParamStringPacket text{};
  text.header = {kPacketSP, sizeof text, 5, WireFeed::kServerId};
  writeText(text.path, "name");
  writeText(text.text, "Stage left");
  KeepAlivePacket alive{};
  alive.header = {kPacketAK, sizeof alive, 5, WireFeed::kServerId};
  const std::string subscribe = R"({"id":"Subscribe","encoding":"MJ"})";
  const std::string device = hello() + link(5, 1) + recordFrame(value) + recordFrame(text) + recordFrame(alive) +
                             messageFrame(kPacketMJ, 5, WireFeed::kServerId, subscribe) + link(5, 0);

  // A device's stream to a client, as the library writes it: the device
  // side answers the records its handler sends.
  struct Silent : IEventHandler {
    int32_t handlePacket(void*, const PacketHeader*) override { return 0; }
  } silent;
  WireFeed server(WireFeed::Side::kDevice, silent);
  const std::string greeting = hello() + link(WireFeed::kLinkId, 1);
  (void)server.feedStream(greeting.data(), greeting.size());
  value.header = {kPacketVP, sizeof value, WireFeed::kServerId, WireFeed::kLinkId};
  MeterPacket meter{};
  meter.header = {kPacketBM, sizeof meter, WireFeed::kServerId, WireFeed::kLinkId};
  meter.groupCount = 1;
  meter.valueCount = 2;
  meter.groups[0] = {1, 0, 2};
  meter.values[0] = 128;
  FileReplyPacket reply{};
  reply.header = {kPacketDF, sizeof reply, WireFeed::kServerId, WireFeed::kLinkId};
  reply.tag = 1;
  reply.status = kFileStatusSubscribed;
  const std::string synchronize = R"({"id":"Synchronize","children":[{"name":"line"}]})";
  MessagePacket message{};
  message.header = {kPacketMJ, kMessageRecordSize, WireFeed::kServerId, WireFeed::kLinkId};
  message.body = reinterpret_cast<const uint8_t*>(synchronize.data());
  message.length = uint32_t(synchronize.size());
  const PacketHeader* records[] = {&value.header, &meter.header, &reply.header,
                                   reinterpret_cast<const PacketHeader*>(&message)};
  for (const PacketHeader* record : records) (void)server.manager().sendPacket(record, 0);
  const std::vector<uint8_t> sent = server.takeOutput();
  const std::string client(sent.begin(), sent.end());

  return {
      {"device-session", std::string(1, '\0') + device},
      {"device-session-pieces", std::string(1, char(7 << 1)) + device},
      {"client-session", std::string(1, '\1') + client},
      {"client-session-pieces", std::string(1, char((3 << 1) | 1)) + client},
  };
}
