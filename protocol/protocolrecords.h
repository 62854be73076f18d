// Records of the device protocol, shared by the application (client end)
// and the simulator (device end): parameter values, colours, texts, lists,
// ranges, steps, edit states, keep-alive and meters. Every record starts with
// the network library's PacketHeader and travels as the fixed layout below
// (little-endian, laid out exactly as the bytes travel); message records and
// file-transfer records are the library's own (transportrecords.h).
//
// The network library checks these records on arrival and before sending
// once ProtocolLibrary::registerLibrary() has entered their layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

// Record codes.
inline constexpr uint32_t kPacketVP = makePacketCode('V', 'P');
inline constexpr uint32_t kPacketCP = makePacketCode('C', 'P');
inline constexpr uint32_t kPacketSP = makePacketCode('S', 'P');
inline constexpr uint32_t kPacketEP = makePacketCode('E', 'P');
inline constexpr uint32_t kPacketLP = makePacketCode('L', 'P');
inline constexpr uint32_t kPacketRP = makePacketCode('R', 'P');
inline constexpr uint32_t kPacketIP = makePacketCode('I', 'P');
inline constexpr uint32_t kPacketMP = makePacketCode('M', 'P');
inline constexpr uint32_t kPacketAK = makePacketCode('A', 'K');
inline constexpr uint32_t kPacketOB = makePacketCode('O', 'B');
inline constexpr uint32_t kPacketRL = makePacketCode('R', 'L');
inline constexpr uint32_t kPacketBD = makePacketCode('B', 'D');
inline constexpr uint32_t kPacketCT = makePacketCode('C', 'T');
inline constexpr uint32_t kPacketIM = makePacketCode('I', 'M');
// The meter codes "BM" and "SM" are the network library's (its meter
// operation sends them to every open link); their layout is MeterPacket below.

// Record flags (uint16 at offset 144 of the value records).
inline constexpr uint16_t kParamFlagDisabled = 1;  // parameter disabled on the device
inline constexpr uint16_t kParamFlagEditing = 2;   // "EP" only: an edit is in progress
inline constexpr uint16_t kParamFlagForce = 4;     // apply even right after a local edit

// "VP": a parameter's display position, 0 to 1.
struct ParamValuePacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  float value;
};

// "CP": a colour, the framework colour word (red in the low byte, alpha in the top byte).
struct ParamColorPacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  uint32_t color;
};

// "SP": the text of a string parameter, UTF-8.
struct ParamStringPacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  char text[256];
};

// "EP": 2 when the user's edit begins, 0 when it ends.
struct ParamEditPacket {
  PacketHeader header;
  char path[128];
  uint16_t state;
  uint16_t unset;
};

// "LP": list entries joined by line feeds, plus the display position.
struct ParamListPacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  float value;
  char entries[1024];
};

// "RP": a new range, curve and formatter for a parameter.
struct ParamRangePacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  float value;
  float min;
  float max;
  float mid;
  float def;
  char curve[32];
  char units[32];
};

// "IP": step a parameter up (positive) or down (negative) by a count of steps.
struct ParamStepPacket {
  PacketHeader header;
  char path[128];
  uint8_t unset[4];
  int16_t steps;
  uint16_t unset2;
};

// "MP": its content beyond the path is not defined by either program; the
// library carries it with the "VP" layout so that a reader of the path stays
// within the record.
struct ParamPathPacket {
  PacketHeader header;
  char path[128];
  uint16_t flags;
  uint16_t unset;
  uint32_t value;
};

// "AK": the header alone.
struct KeepAlivePacket {
  PacketHeader header;
};

// "BM"/"SM": meter levels from a device.
struct MeterGroup {
  uint16_t id;          // group id
  uint16_t firstValue;  // index of its first value
  uint16_t valueCount;  // number of its values
};

inline constexpr int kMaxMeterGroups = 42;
inline constexpr int kMeterValueBytes = 1024;

struct MeterPacket {
  PacketHeader header;  // code "BM" (8-bit values) or "SM" (16-bit values), size 1304, receiver 0
  uint32_t meterKind;   // four-letter code ('levl', 'redu', ...), 0 for none
  uint16_t reserved;
  uint16_t valueCount;  // values in `values`
  uint8_t groupCount;   // entries in `groups`
  uint8_t reserved2;
  MeterGroup groups[kMaxMeterGroups];
  uint16_t unset;
  uint8_t values[kMeterValueBytes];  // "BM": bytes (level = v / 255); "SM": uint16 (level = v / 65535)
};

static_assert(sizeof(ParamValuePacket) == 152 && offsetof(ParamValuePacket, value) == 148);
static_assert(sizeof(ParamColorPacket) == 152 && offsetof(ParamColorPacket, color) == 148);
static_assert(sizeof(ParamStringPacket) == 404 && offsetof(ParamStringPacket, text) == 148);
static_assert(sizeof(ParamEditPacket) == 148 && offsetof(ParamEditPacket, state) == 144);
static_assert(sizeof(ParamListPacket) == 1176 && offsetof(ParamListPacket, entries) == 152);
static_assert(sizeof(ParamRangePacket) == 232 && offsetof(ParamRangePacket, curve) == 168 &&
              offsetof(ParamRangePacket, units) == 200);
static_assert(sizeof(ParamStepPacket) == 152 && offsetof(ParamStepPacket, steps) == 148);
static_assert(sizeof(ParamPathPacket) == 152);
static_assert(sizeof(KeepAlivePacket) == 16);
static_assert(sizeof(MeterPacket) == 1304 && offsetof(MeterPacket, valueCount) == 22 &&
              offsetof(MeterPacket, groups) == 26 && offsetof(MeterPacket, values) == 280);
static_assert(sizeof(MeterPacket) <= kLargestFixedRecord, "the network library carries no larger fixed record");

}  // namespace Korvalis::ZEL
