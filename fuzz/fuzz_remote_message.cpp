// links: remote
// dict: json.dict
//
// The application's reader of message bodies from a device: JSON text
// ("MJ"), zlib JSON text ("MZ"), UBJSON ("BU") and zlib UBJSON ("BZ"), with
// the message's bounds on inflated size, nesting and values.
//
// Input: one byte choosing the record code, then the body.
//
// Checked: a body that reads encodes again in the same code to a body that
// reads back to the same encoding (within the message's bounds).

#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/archivedocument.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagepacket.h"
#include "remote/remotelibrary.h"

using namespace Korvalis::ZEL;

namespace {

const uint32_t kCodes[] = {kPacketMJ, kPacketMZ, kPacketBU, kPacketBZ};

Korvalis::ZEL::MessagePacket recordOf(uint32_t code, const uint8_t* body, size_t length) {
  Korvalis::ZEL::MessagePacket record{};
  record.header = {code, kMessageRecordSize, 0x100, 7};
  record.body = body;
  record.length = uint32_t(length);
  return record;
}

// Values and containers of a list, the list itself included.
int32_t countOf(const Attributes& list);

int32_t countOf(const Variant& value) {
  if (const Attributes* list = objectOf<Attributes>(value)) return countOf(*list);
  const AttributeQueue* queue = objectOf<AttributeQueue>(value);
  if (!queue) return 1;
  int32_t total = 1;
  for (int32_t i = 0; i < queue->count(); ++i) total += countOf(queue->getEntry(i)->getValue());
  return total;
}

int32_t countOf(const Attributes& list) {
  int32_t total = 1;
  for (int32_t i = 0; i < list.countAttributes(); ++i) total += countOf(list.at(i)->getValue());
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  RemoteLibrary::registerLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint32_t code = kCodes[input.byte() % std::size(kCodes)];
  const std::string_view body = input.rest();
  auto message = makeObject<MessageAttributes>();
  if (!message->decode(recordOf(code, reinterpret_cast<const uint8_t*>(body.data()), body.size()))) {
    FUZZ_CHECK(message->countAttributes() == 0);  // nothing of a failed body is kept
    return 0;
  }
  // A top-level array became the member "" of the message, one level and
  // one container more: at the message's bounds it no longer reads back.
  if (ArchiveDocument::depthOf(*message) > MessageAttributes::kMaxDepth ||
      countOf(*message) >= MessageAttributes::kMaxValues)
    return 0;
  ::MessagePacket first;
  if (!first.encode(*message, code)) return 0;  // a tree the writer refuses
  auto again = makeObject<MessageAttributes>();
  FUZZ_CHECK(again->decode(first.getMessageRecord()));
  ::MessagePacket second;
  FUZZ_CHECK(second.encode(*again, code));
  if (code == kPacketMJ || code == kPacketBU) FUZZ_CHECK(second.getBody() == first.getBody());
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // Messages a device sends, encoded by the application's own codec.
  auto reply = makeObject<MessageAttributes>("SubscriptionReply");
  reply->setInt64("result", 1);
  auto synchronize = makeObject<MessageAttributes>("Synchronize");
  auto values = makeObject<Attributes>();
  values->setAttribute("gain", Variant(0.5), 0);
  values->setText("name", "Front \xc3\xa9");
  Variant valuesValue;
  valuesValue.setObject(objectInterfaceOf(values.get()));
  synchronize->setAttribute("values", valuesValue, 0);
  auto response = makeObject<MessageAttributes>("MethodResponse");
  response->setInt64("callId", 3);
  response->setText("url", "line/ch1");
  std::vector<FuzzSeed> seeds;
  const char* names[] = {"mj", "mz", "bu", "bz"};
  for (size_t c = 0; c < std::size(kCodes); ++c)
    for (MessageAttributes* m : {reply.get(), synchronize.get(), response.get()}) {
      ::MessagePacket packet;
      if (!packet.encode(*m, kCodes[c])) continue;
      const std::vector<uint8_t>& body = packet.getBody();
      seeds.push_back({std::string(names[c]) + "-" + m->getID().str(),
                       std::string(1, char(c)) + std::string(body.begin(), body.end())});
    }
  return seeds;
}
