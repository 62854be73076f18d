// links: simulator protocol platform_zelnet
//
// The check every fixed record passes before anybody reads it: the network
// library's size rules with the layouts the protocol enters (values,
// colours, texts, lists, ranges, steps, edits, keep-alive, meters), and the
// simulator's reader of meter records behind it.
//
// Input: the bytes of one record, as the library hands them to the check.
//
// Checked: a record the check accepts has the size its code promises, and
// every text field of it ends within the field, so a reader that takes the
// text as a C string stays inside the record.

#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/fuzztarget.h"
#include "platform/zelnet/recordlayouts.h"
#include "protocol/protocollibrary.h"
#include "protocol/protocolrecords.h"
#include "simulator/meterpacketcodec.h"

using namespace Korvalis::ZEL;

namespace {

void checkAccepted(const void* record, size_t size) {
  const auto* header = static_cast<const PacketHeader*>(record);
  FUZZ_CHECK(header->size == size);
  const uint32_t fixed = fixedPacketSize(header->code);
  FUZZ_CHECK(fixed == 0 || fixed == size);
  switch (header->code) {
    case kPacketVP:
    case kPacketCP:
    case kPacketEP:
    case kPacketIP:
    case kPacketMP:
      FUZZ_CHECK(isTerminated(static_cast<const ParamValuePacket*>(record)->path));
      break;
    case kPacketSP: {
      const auto* p = static_cast<const ParamStringPacket*>(record);
      FUZZ_CHECK(isTerminated(p->path) && isTerminated(p->text));
      break;
    }
    case kPacketLP: {
      const auto* p = static_cast<const ParamListPacket*>(record);
      FUZZ_CHECK(isTerminated(p->path) && isTerminated(p->entries));
      break;
    }
    case kPacketRP: {
      const auto* p = static_cast<const ParamRangePacket*>(record);
      FUZZ_CHECK(isTerminated(p->path) && isTerminated(p->curve) && isTerminated(p->units));
      break;
    }
    case kPacketRF:
    case kPacketSF: {
      const auto* p = static_cast<const FileRequestPacket*>(record);
      FUZZ_CHECK(isTerminated(p->path) && isTerminated(p->argument));
      break;
    }
    case kPacketDF:
      FUZZ_CHECK(static_cast<const FileReplyPacket*>(record)->length <= kFileChunkSize);
      break;
    case kPacketBM:
    case kPacketSM: {
      const auto* bytes = static_cast<const unsigned char*>(record);
      float levels[MeterPacketCodec::kValueBytes];
      MeterPacketCodec::Group groups[MeterPacketCodec::kMaxGroups];
      FUZZ_CHECK(MeterPacketCodec::readValues(bytes, size, levels, int(std::size(levels))) <= int(std::size(levels)));
      FUZZ_CHECK(MeterPacketCodec::readGroups(bytes, size, groups, int(std::size(groups))) <= int(std::size(groups)));
      break;
    }
    default:
      break;
  }
}

template <typename Record>
FuzzSeed seed(const char* name, const Record& record) {
  return {name, std::string(reinterpret_cast<const char*>(&record), sizeof record)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ProtocolLibrary::registerLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestFixedRecord) return 0;  // the library refuses larger records before the check
  // An exact-size copy with the alignment the library gives its records.
  std::unique_ptr<uint64_t[]> aligned(new uint64_t[(size + 7) / 8 + 1]);
  if (size) std::memcpy(aligned.get(), data, size);
  if (checkFixedRecord(aligned.get(), size) == nullptr) checkAccepted(aligned.get(), size);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  ParamValuePacket value{};
  value.header = {kPacketVP, sizeof value, 3, 0x100};
  writeText(value.path, "line/ch1/gain");
  value.value = 0.25f;
  ParamStringPacket text{};
  text.header = {kPacketSP, sizeof text, 3, 0x100};
  writeText(text.path, "name");
  writeText(text.text, "Front fill");
  ParamListPacket list{};
  list.header = {kPacketLP, sizeof list, 3, 0x100};
  writeText(list.path, "line/ch1/mode");
  writeText(list.entries, "Off\nOn\nAuto");
  ParamRangePacket range{};
  range.header = {kPacketRP, sizeof range, 3, 0x100};
  writeText(range.path, "line/ch1/eq/gain1");
  range.min = -15.f;
  range.max = 15.f;
  writeText(range.curve, "linear");
  writeText(range.units, "gain/Off");
  ParamStepPacket step{};
  step.header = {kPacketIP, sizeof step, 3, 0x100};
  writeText(step.path, "line/ch1/delay");
  step.steps = -3;
  KeepAlivePacket alive{};
  alive.header = {kPacketAK, sizeof alive, 3, 0x100};
  unsigned char meter[MeterPacketCodec::kRecordSize];
  MeterPacketCodec::begin(meter, MeterPacketCodec::kCodeShorts, 0x100, 0x6C65766C);
  const float levels[4] = {0.1f, 0.5f, 0.9f, 1.f};
  (void)MeterPacketCodec::setValues(meter, levels, 4);
  (void)MeterPacketCodec::addGroup(meter, {1, 0, 2});
  (void)MeterPacketCodec::addGroup(meter, {2, 2, 2});
  FileRequestPacket request{};
  request.header = {kPacketRF, sizeof request, 3, 0x100};
  request.operation = kFileRetrieve;
  writeText(request.path, "presets/show.json");
  return {seed("value", value),
          seed("string", text),
          seed("list", list),
          seed("range", range),
          seed("step", step),
          seed("keepalive", alive),
          {"meter", std::string(reinterpret_cast<const char*>(meter), sizeof meter)},
          seed("file-request", request)};
}
