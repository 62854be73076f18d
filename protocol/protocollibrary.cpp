/*
 * Enters the size and content check of each fixed record with the network library, once per
 * process. A check gets the raw record and answers null when it is acceptable, or a short text
 * naming the fault.
 */
#include "protocol/protocollibrary.h"

#include "platform/zelnet/recordlayouts.h"
#include "protocol/protocolrecords.h"

using namespace Korvalis::ZEL;

namespace {

// Value, colour, edit, step and path records: a path and numbers.
const char* checkPath(const void* record) {
  // The cast serves every record listed with this check, because path directly follows the header
  // in each of them.
  return isTerminated(static_cast<const ParamValuePacket*>(record)->path) ? nullptr : "unterminated path";
}

const char* checkString(const void* record) {
  const auto* p = static_cast<const ParamStringPacket*>(record);
  return isTerminated(p->path) && isTerminated(p->text) ? nullptr : "unterminated text field";
}

const char* checkList(const void* record) {
  const auto* p = static_cast<const ParamListPacket*>(record);
  return isTerminated(p->path) && isTerminated(p->entries) ? nullptr : "unterminated text field";
}

const char* checkRange(const void* record) {
  const auto* p = static_cast<const ParamRangePacket*>(record);
  return isTerminated(p->path) && isTerminated(p->curve) && isTerminated(p->units) ? nullptr
                                                                                   : "unterminated text field";
}

const char* checkMeter(const void* record) {
  const auto* p = static_cast<const MeterPacket*>(record);
  // "SM" values take two bytes and "BM" values one, so the 1024 value bytes hold 512 or 1024
  // values: an "SM" record counting 513 needs 1026 bytes and is refused.
  const uint32_t width = p->header.code == kPacketSM ? 2 : 1;
  if (p->groupCount > kMaxMeterGroups) return "meter group count beyond the record";
  if (uint32_t(p->valueCount) * width > kMeterValueBytes) return "meter value count beyond the record";
  return nullptr;
}

bool enterLayouts() {
  const struct {
    uint32_t code;
    uint32_t size;
    RecordCheck check;
  } layouts[] = {
      {kPacketVP, sizeof(ParamValuePacket), &checkPath},    {kPacketCP, sizeof(ParamColorPacket), &checkPath},
      {kPacketSP, sizeof(ParamStringPacket), &checkString}, {kPacketEP, sizeof(ParamEditPacket), &checkPath},
      {kPacketLP, sizeof(ParamListPacket), &checkList},     {kPacketRP, sizeof(ParamRangePacket), &checkRange},
      {kPacketIP, sizeof(ParamStepPacket), &checkPath},     {kPacketMP, sizeof(ParamPathPacket), &checkPath},
      {kPacketAK, sizeof(KeepAlivePacket), nullptr},        {kPacketBM, sizeof(MeterPacket), &checkMeter},
      {kPacketSM, sizeof(MeterPacket), &checkMeter},
  };
  bool all = true;
  // The call stands before "&& all", so the remaining layouts are still entered after one has
  // failed.
  for (const auto& layout : layouts) all = addRecordLayout(layout.code, layout.size, layout.check) && all;
  return all;
}

}  // namespace

bool ProtocolLibrary::registerLibrary() {
  // The static's initialiser runs once, even with concurrent first calls, and its result is kept.
  static const bool entered = enterLayouts();
  return entered;
}
