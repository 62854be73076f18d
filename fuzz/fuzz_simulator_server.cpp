// links: simulator
// dict: server.dict
//
// The simulated speaker behind the network library, fed a client's byte
// stream as it arrives on its connection: frames and records are checked by
// the library, then the speaker reads them: subscriptions, parameter records
// (values, texts, steps, colours, edits), "Synchronize" from a client,
// file requests and keep-alive.
//
// Input: one byte (the size of the pieces the stream arrives in, 0 for all
// at once), then the stream.
//
// Checked: every record the speaker sends in answer passes the library's
// checks, and every message body it sends reads back.

#include <cstring>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "platform/zelnet/recordlayouts.h"
#include "platform/zelnet/wirefeed.h"
#include "platform/zelnet/zelnet.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/messageattributes.h"
#include "simulator/servernetwork.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"

using namespace Korvalis::ZEL;
using Korvalis::Vemla::SpeakerComponent;

namespace {

constexpr uint32_t kClient = 5;  // the link id of the client's seeds

// Checks what the speaker sends instead of sending it; keeps the body of
// the last "Synchronize" for the seeds.
class CheckingNetwork : public ServerNetwork {
 public:
  std::string synchronizeBody;
  uint32_t synchronizeCode = 0;

  int32_t send(const PacketHeader* packet) override {
    if (isMessageCode(packet->code)) {
      const auto& message = *reinterpret_cast<const MessagePacket*>(packet);
      FUZZ_CHECK(message.header.size == kMessageRecordSize && message.length <= kMaxMessageBody);
      MessageAttributes readBack;
      FUZZ_CHECK(readBack.readPacket(message));
      if (std::strcmp(readBack.getId(), "Synchronize") == 0) {
        synchronizeCode = message.header.code;
        synchronizeBody.assign(reinterpret_cast<const char*>(message.body), message.length);
      }
    } else {
      FUZZ_CHECK(checkFixedRecord(packet, packet->size) == nullptr);
    }
    return 0;
  }
  int32_t sendMeter(const PacketHeader* packet) override { return send(packet); }
  bool isLocal(uint32_t) override { return true; }
  int32_t unhandledPacket(void*, const PacketHeader*) override { return 0; }
  int32_t filePacket(void*, const PacketHeader*) override { return 0; }
  void clientGone(uint32_t, int) override {}
};

void ignoreReport(void*, const char*) {}

std::string frame(uint8_t kind, const std::string& payload) {
  std::string out(5, '\0');
  const uint32_t length = uint32_t(1 + payload.size());
  std::memcpy(out.data(), &length, 4);
  out[4] = char(kind);
  return out + payload;
}

template <typename Record>
std::string recordFrame(Record record) {
  record.header.size = sizeof record;
  record.header.sender = kClient;
  record.header.receiver = WireFeed::kServerId;
  return frame(3, std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

std::string messageFrame(const MessageAttributes& message, uint32_t encoding) {
  OutgoingMessage out;
  if (!encodeMessageBody(out, message, encoding)) return std::string();
  MessagePacketWire wire{};
  wire.header = {encoding, kMessageRecordSize, kClient, WireFeed::kServerId};
  wire.length = out.packet.length;
  return frame(3, std::string(reinterpret_cast<const char*>(&wire), sizeof wire) +
                      std::string(reinterpret_cast<const char*>(out.packet.body), out.packet.length));
}

std::string greeting() {
  std::string hello("ZELd\1\0\0\0", 8);
  const uint32_t id = WireFeed::kServerId;
  hello.append(reinterpret_cast<const char*>(&id), 4);
  const uint32_t link[2] = {kClient, 1};
  return frame(1, hello) + frame(2, std::string(reinterpret_cast<const char*>(link), sizeof link));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)SimulatorSetup::run();
  ZELSetReportFunction(ignoreReport);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t piece = input.byte();
  CheckingNetwork network;
  SpeakerComponent speaker;
  speaker.setNetwork(network);
  speaker.setServerId(WireFeed::kServerId);
  WireFeed feed(WireFeed::Side::kDevice, speaker);
  while (!input.empty()) {
    const std::string_view bytes = piece ? input.take(piece) : input.rest();
    if (!feed.feedStream(bytes.data(), bytes.size())) break;
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  MessageAttributes subscribe;
  subscribe.setId("Subscribe");
  (void)subscribe.getOrAdd("clientName")->setString("fuzz seeds", false);
  subscribe.getOrAdd("clientEncoding")->setInt64(kPacketBU);

  // The speaker's own "Synchronize", sent back as a client's.
  std::string synchronize;
  {
    CheckingNetwork network;
    SpeakerComponent speaker;
    speaker.setNetwork(network);
    speaker.setServerId(WireFeed::kServerId);
    WireFeed feed(WireFeed::Side::kDevice, speaker);
    const std::string start = greeting() + messageFrame(subscribe, kPacketMJ);
    (void)feed.feedStream(start.data(), start.size());
    MessageAttributes body;
    MessagePacket packet{};
    packet.header = {network.synchronizeCode, kMessageRecordSize, WireFeed::kServerId, kClient};
    packet.body = reinterpret_cast<const uint8_t*>(network.synchronizeBody.data());
    packet.length = uint32_t(network.synchronizeBody.size());
    if (body.readPacket(packet) && std::strcmp(body.getId(), "Synchronize") == 0)
      synchronize = messageFrame(body, kPacketMZ);
  }

  ParamValuePacket volume{};
  volume.header.code = kPacketVP;
  writeText(volume.path, "line/ch1/volume");
  volume.value = 0.4f;
  ParamStringPacket nickname{};
  nickname.header.code = kPacketSP;
  writeText(nickname.path, "nickname");
  writeText(nickname.text, "Delay tower 2");
  ParamStepPacket step{};
  step.header.code = kPacketIP;
  writeText(step.path, "line/ch1/eq/gain1");
  step.steps = -4;
  ParamColorPacket color{};
  color.header.code = kPacketCP;
  writeText(color.path, "grill_led_on");
  color.color = 0xFF00FF00u;
  ParamEditPacket edit{};
  edit.header.code = kPacketEP;
  writeText(edit.path, "line/ch1/delay");
  edit.state = 2;
  KeepAlivePacket alive{};
  alive.header.code = kPacketAK;
  FileRequestPacket request{};
  request.header.code = kPacketRF;
  request.operation = kFileList;
  writeText(request.path, "/");
  MessageAttributes unsubscribe;
  unsubscribe.setId("Unsubscribe");

  const std::string session = greeting() + messageFrame(subscribe, kPacketMJ) + recordFrame(volume) +
                              recordFrame(nickname) + recordFrame(step) + recordFrame(color) + recordFrame(edit) +
                              recordFrame(alive) + recordFrame(request) + messageFrame(unsubscribe, kPacketBZ);
  return {
      {"session", std::string(1, '\0') + session},
      {"session-pieces", std::string(1, '\x0b') + session},
      {"synchronize", std::string(1, '\0') + greeting() + messageFrame(subscribe, kPacketBU) + synchronize},
  };
}
