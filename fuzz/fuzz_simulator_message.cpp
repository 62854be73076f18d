// links: simulator
// dict: json.dict
//
// The simulator's reader of message bodies as they arrive: JSON text ("MJ"),
// zlib-compressed JSON text ("MZ"), binary JSON ("BU") and compressed binary
// JSON ("BZ"), with the inflater's and the message's bounds.
//
// Input: one byte choosing the record code, then the body.
//
// Checked: a body that reads has an "id" that is a C string, and the message
// encodes again in the same encoding to a body that reads back (within the
// message's bounds on nesting and values).

#include <cstring>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/simulatordocument.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/messageattributes.h"
#include "simulator/simulatorsetup.h"

using namespace Korvalis::ZEL;

namespace {

const uint32_t kCodes[] = {kPacketMJ, kPacketMZ, kPacketBU, kPacketBZ};

MessagePacket packetOf(uint32_t code, std::string_view body) {
  MessagePacket packet{};
  packet.header = {code, kMessageRecordSize, 9, 0x100};
  packet.body = reinterpret_cast<const uint8_t*>(body.data());
  packet.length = uint32_t(body.size());
  return packet;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)SimulatorSetup::run();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint32_t code = kCodes[input.byte() % std::size(kCodes)];
  const std::string_view body = input.rest();
  MessageAttributes message;
  if (!message.readPacket(packetOf(code, body))) return 0;
  FUZZ_CHECK(message.getId() != nullptr);

  // A top-level array became the member "" of the message, one level and
  // one container more: at the message's bounds it no longer reads back.
  if (SimulatorDocument::depthOf(message) > MessageAttributes::kMaxDepth ||
      SimulatorDocument::countOf(message) >= MessageAttributes::kMaxElements)
    return 0;
  OutgoingMessage out;
  if (!encodeMessageBody(out, message, code)) return 0;  // a tree the writer refuses, e.g. too deep for it
  MessageAttributes again;
  const std::string_view encoded(reinterpret_cast<const char*>(out.packet.body), out.packet.length);
  FUZZ_CHECK(again.readPacket(packetOf(code, encoded)));
  FUZZ_CHECK(std::strcmp(again.getId(), message.getId()) == 0);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // Messages both ends send, encoded by the simulator's own writer.
  MessageAttributes subscribe;
  subscribe.setId("Subscribe");
  (void)subscribe.getOrAdd("encoding")->setString("BZ", false);
  MessageAttributes synchronize;
  synchronize.setId("Synchronize");
  Core::Portable::Attributes* root = synchronize.getOrAdd("root")->setAttributes(synchronize.getAllocator());
  (void)root->getOrAdd("name")->setString("line", false);
  (void)root->getOrAdd("value")->setDouble(0.75);
  (void)root->getOrAdd("count")->setInt64(14);
  MessageAttributes nickname;
  nickname.setId("SetNickname");
  (void)nickname.getOrAdd("text")->setString("B\xc3\xbchne \xf0\x9f\x8e\xb5", false);

  std::vector<FuzzSeed> seeds;
  const char* codeNames[] = {"mj", "mz", "bu", "bz"};
  for (size_t c = 0; c < std::size(kCodes); ++c) {
    for (const MessageAttributes* message : {&subscribe, &synchronize, &nickname}) {
      OutgoingMessage out;
      if (!encodeMessageBody(out, *message, kCodes[c])) continue;
      seeds.push_back(
          {std::string(codeNames[c]) + "-" + message->getId(),
           std::string(1, char(c)) + std::string(reinterpret_cast<const char*>(out.packet.body), out.packet.length)});
    }
  }
  return seeds;
}
