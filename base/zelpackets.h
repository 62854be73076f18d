// Wire records of the device protocol, shared by the application (client
// end) and the simulator (device end). Every record starts with a
// PacketHeader; all integers and floats are little-endian, and the structs
// below are laid out exactly as the bytes travel, so a record can be copied
// to and from the network as it stands.
//
// Text fields have a fixed size and are NUL-terminated by their writer (at
// most size - 1 bytes of text); readers use readText(), which never reads
// past the field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "the wire records are used in place: a little-endian host is required");

namespace Korvalis::ZEL {

// Two-letter record code: first letter in the low byte, so the first two
// bytes of the code in memory read the two letters ('VP' = 0x5056).
constexpr uint32_t makePacketCode(char first, char second) {
  return uint32_t(uint8_t(first)) | (uint32_t(uint8_t(second)) << 8);
}

// Four-letter code with the first letter in the most significant byte
// ('Stor' = 0x53746F72): file operations, meter kinds, parameter tags.
constexpr uint32_t makeFourCC(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
         uint32_t(uint8_t(d));
}

// Record codes.
inline constexpr uint32_t kPacketMJ = makePacketCode('M', 'J');  // message, JSON text
inline constexpr uint32_t kPacketMZ = makePacketCode('M', 'Z');  // message, zlib JSON text
inline constexpr uint32_t kPacketBU = makePacketCode('B', 'U');  // message, UBJSON
inline constexpr uint32_t kPacketBZ = makePacketCode('B', 'Z');  // message, zlib UBJSON
inline constexpr uint32_t kPacketVP = makePacketCode('V', 'P');
inline constexpr uint32_t kPacketCP = makePacketCode('C', 'P');
inline constexpr uint32_t kPacketSP = makePacketCode('S', 'P');
inline constexpr uint32_t kPacketEP = makePacketCode('E', 'P');
inline constexpr uint32_t kPacketLP = makePacketCode('L', 'P');
inline constexpr uint32_t kPacketRP = makePacketCode('R', 'P');
inline constexpr uint32_t kPacketIP = makePacketCode('I', 'P');
inline constexpr uint32_t kPacketMP = makePacketCode('M', 'P');
inline constexpr uint32_t kPacketAK = makePacketCode('A', 'K');
inline constexpr uint32_t kPacketBM = makePacketCode('B', 'M');  // meters, 8-bit values
inline constexpr uint32_t kPacketSM = makePacketCode('S', 'M');  // meters, 16-bit values
inline constexpr uint32_t kPacketRF = makePacketCode('R', 'F');  // file request
inline constexpr uint32_t kPacketDF = makePacketCode('D', 'F');  // file data / reply
inline constexpr uint32_t kPacketAF = makePacketCode('A', 'F');  // file acknowledgement
inline constexpr uint32_t kPacketSF = makePacketCode('S', 'F');  // file transfer start
inline constexpr uint32_t kPacketOB = makePacketCode('O', 'B');
inline constexpr uint32_t kPacketRL = makePacketCode('R', 'L');
inline constexpr uint32_t kPacketBD = makePacketCode('B', 'D');
inline constexpr uint32_t kPacketCT = makePacketCode('C', 'T');
inline constexpr uint32_t kPacketIM = makePacketCode('I', 'M');

// Record flags (uint16 at offset 144 of the value records).
inline constexpr uint16_t kParamFlagDisabled = 1;  // parameter disabled on the device
inline constexpr uint16_t kParamFlagEditing = 2;   // "EP" only: an edit is in progress
inline constexpr uint16_t kParamFlagForce = 4;     // apply even right after a local edit

// File operation codes (FileRequestPacket::operation).
inline constexpr uint32_t kFileStore = makeFourCC('S', 't', 'o', 'r');
inline constexpr uint32_t kFileStoreCompressed = makeFourCC('Z', 'S', 't', 'r');
inline constexpr uint32_t kFileRetrieve = makeFourCC('R', 'e', 't', 'r');
inline constexpr uint32_t kFileRetrieveCompressed = makeFourCC('Z', 'R', 't', 'r');
inline constexpr uint32_t kFileList = makeFourCC('L', 'i', 's', 't');
inline constexpr uint32_t kFileDelete = makeFourCC('D', 'e', 'l', 'e');
inline constexpr uint32_t kFileRename = makeFourCC('R', 'e', 'n', 'a');

// FileReplyPacket::status and FileAckPacket::status.
inline constexpr int16_t kFileStatusLast = 0;           // last chunk, transfer complete
inline constexpr int16_t kFileStatusMore = 1;           // more chunks follow
inline constexpr int16_t kFileStatusError = 2;          // transfer failed or refused
inline constexpr int16_t kFileStatusSubscribed = 3;     // device's answer to "RF": go ahead
inline constexpr int16_t kFileStatusNotSubscribed = 4;  // device's answer to "RF": refused

inline constexpr uint32_t kFileChunkSize = 4096;

// Largest message body the network library carries (compressed or not).
inline constexpr uint32_t kMaxMessageBody = 16u * 1024u * 1024u;

struct PacketHeader {
  uint32_t code;      // two-letter record code
  uint32_t size;      // size of the fixed record in bytes (24 for a message record)
  uint32_t sender;    // client to device: link id; device to client: server id
  uint32_t receiver;  // client to device: server id; device to client: link id (0: every open link)
};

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

// "RF": a file request. Also the layout of "SF" (below).
struct FileRequestPacket {
  PacketHeader header;
  uint32_t tag;        // 0 as the client fills it; the library numbers its transfers here
  uint32_t operation;  // kFileStore, kFileRetrieve, ...
  char path[256];      // UTF-8 path of the remote file or folder
  char argument[256];  // "Rena": the new name; otherwise the URL's parameters
};

// "DF": the device's answer to a request, and every chunk of file data.
struct FileReplyPacket {
  PacketHeader header;
  uint32_t tag;     // the request's tag
  uint32_t offset;  // position of this chunk in the transferred stream
  uint32_t total;   // total size, 0 when unknown
  int16_t status;   // kFileStatus...
  uint16_t length;  // bytes in data, at most 4096
  uint8_t data[kFileChunkSize];
};

// "SF" (file transfer start), a format of the network library: sent by the
// client's file transfer manager once the device answered "RF" with status 3.
// The same layout as "RF" and the same tag; the device's file transfer
// manager performs the operation named in it.
using FileStartPacket = FileRequestPacket;

// "AF" (file acknowledgement), a format of the network library, 32 bytes:
// the receiver of file data acknowledges every chunk ("offset" = bytes of the
// stream received so far, status 1); the device confirms a completed store
// with status 0; either side aborts a transfer with status 2.
struct FileAckPacket {
  PacketHeader header;
  uint32_t tag;
  uint32_t offset;
  int16_t status;
  uint16_t reserved;
  uint32_t total;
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

// A message record as it travels: its header (size 24), a 32-bit body
// reference that is always 0 on the wire, and the body length. The body
// follows it on the wire.
struct MessagePacketWire {
  PacketHeader header;
  uint32_t bodyRef;
  uint32_t length;
};

// A message record in memory ("MJ", "MZ", "BU", "BZ"): header.size is 24, the
// size of the record on the wire. `body` points at `length` bytes of encoded
// body that belong to whoever built the record; a received record points at
// the library's own copy, valid during the handler call.
struct MessagePacket {
  PacketHeader header;
  const uint8_t* body;
  uint32_t length;
};

static_assert(sizeof(PacketHeader) == 16);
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
static_assert(sizeof(FileRequestPacket) == 536 && offsetof(FileRequestPacket, argument) == 280);
static_assert(sizeof(FileReplyPacket) == 4128 && offsetof(FileReplyPacket, status) == 28 &&
              offsetof(FileReplyPacket, data) == 32);
static_assert(sizeof(FileAckPacket) == 32);
static_assert(sizeof(MeterPacket) == 1304 && offsetof(MeterPacket, valueCount) == 22 &&
              offsetof(MeterPacket, groups) == 26 && offsetof(MeterPacket, values) == 280);
static_assert(sizeof(MessagePacketWire) == 24);

inline constexpr uint32_t kMessageRecordSize = 24;
inline constexpr uint32_t kLargestFixedRecord = sizeof(FileReplyPacket);

inline constexpr bool isMessageCode(uint32_t code) {
  return code == kPacketMJ || code == kPacketMZ || code == kPacketBU || code == kPacketBZ;
}

// The fixed size of a record with this code: 24 for message records, 0 for
// codes without a layout of their own ("OB", "RL", "BD", "CT", "IM" and
// unknown codes), whose records are header-only or opaque.
inline constexpr uint32_t fixedPacketSize(uint32_t code) {
  switch (code) {
    case kPacketMJ:
    case kPacketMZ:
    case kPacketBU:
    case kPacketBZ:
      return kMessageRecordSize;
    case kPacketVP:
      return sizeof(ParamValuePacket);
    case kPacketCP:
      return sizeof(ParamColorPacket);
    case kPacketSP:
      return sizeof(ParamStringPacket);
    case kPacketEP:
      return sizeof(ParamEditPacket);
    case kPacketLP:
      return sizeof(ParamListPacket);
    case kPacketRP:
      return sizeof(ParamRangePacket);
    case kPacketIP:
      return sizeof(ParamStepPacket);
    case kPacketMP:
      return sizeof(ParamPathPacket);
    case kPacketAK:
      return sizeof(KeepAlivePacket);
    case kPacketBM:
    case kPacketSM:
      return sizeof(MeterPacket);
    case kPacketRF:
    case kPacketSF:
      return sizeof(FileRequestPacket);
    case kPacketDF:
      return sizeof(FileReplyPacket);
    case kPacketAF:
      return sizeof(FileAckPacket);
    default:
      return 0;
  }
}

// Text of a fixed-size field: up to the first NUL or the end of the field.
template <size_t N>
inline std::string_view readText(const char (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  return std::string_view(field, nul ? size_t(static_cast<const char*>(nul) - field) : N);
}

// Writes text into a fixed-size field, cut to N - 1 bytes, NUL-terminated;
// the rest of the field is zeroed. Answers false when the text was cut.
template <size_t N>
inline bool writeText(char (&field)[N], std::string_view text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
  return n == text.size();
}

// True when the field holds a NUL, as every writer leaves it.
template <size_t N>
inline bool isTerminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

// Checks a received fixed record (not a message record) of `length` bytes:
// the size field must equal both `length` and the code's fixed size (codes
// without a layout: 16 to kLargestFixedRecord bytes), every text field must
// be terminated within its size, and counts must fit the record. `record`
// must be suitably aligned. Answers null when the record is sound, else a
// short reason.
inline const char* checkFixedRecord(const void* record, size_t length) {
  if (length < sizeof(PacketHeader)) return "record shorter than its header";
  const auto* h = static_cast<const PacketHeader*>(record);
  if (h->size != length) return "record size field does not match its length";
  if (isMessageCode(h->code)) return "message record without its body";
  const uint32_t fixed = fixedPacketSize(h->code);
  if (fixed == 0) return length <= kLargestFixedRecord ? nullptr : "record too large";
  if (length != fixed) return "record size does not match its code";
  switch (h->code) {
    case kPacketVP:
    case kPacketCP:
    case kPacketEP:
    case kPacketIP:
    case kPacketMP:
      return isTerminated(static_cast<const ParamValuePacket*>(record)->path) ? nullptr : "unterminated path";
    case kPacketSP: {
      const auto* p = static_cast<const ParamStringPacket*>(record);
      return isTerminated(p->path) && isTerminated(p->text) ? nullptr : "unterminated text field";
    }
    case kPacketLP: {
      const auto* p = static_cast<const ParamListPacket*>(record);
      return isTerminated(p->path) && isTerminated(p->entries) ? nullptr : "unterminated text field";
    }
    case kPacketRP: {
      const auto* p = static_cast<const ParamRangePacket*>(record);
      return isTerminated(p->path) && isTerminated(p->curve) && isTerminated(p->units) ? nullptr
                                                                                       : "unterminated text field";
    }
    case kPacketRF:
    case kPacketSF: {
      const auto* p = static_cast<const FileRequestPacket*>(record);
      return isTerminated(p->path) && isTerminated(p->argument) ? nullptr : "unterminated text field";
    }
    case kPacketDF:
      return static_cast<const FileReplyPacket*>(record)->length <= kFileChunkSize ? nullptr
                                                                                   : "chunk length beyond the record";
    case kPacketBM:
    case kPacketSM: {
      const auto* p = static_cast<const MeterPacket*>(record);
      const uint32_t width = h->code == kPacketSM ? 2 : 1;
      if (p->groupCount > kMaxMeterGroups) return "meter group count beyond the record";
      if (uint32_t(p->valueCount) * width > kMeterValueBytes) return "meter value count beyond the record";
      return nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace Korvalis::ZEL
