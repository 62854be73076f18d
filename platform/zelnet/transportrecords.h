// The records the network library itself frames, routes and reads: the
// header every record starts with, the message record that carries a body,
// and the file-transfer records its file transfer manager exchanges. The
// records of the device protocol above it (parameter values, keep-alive,
// meters) are defined by that layer (protocol/protocolrecords.h), which
// enters their layouts with the library (recordlayouts.h) so that every
// record is checked before anybody reads it.
//
// All integers and floats are little-endian, and the structs below are laid
// out exactly as the bytes travel, so a record can be copied to and from the
// network as it stands.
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

// Message records: the library carries their body along.
inline constexpr uint32_t kPacketMJ = makePacketCode('M', 'J');  // message, JSON text
inline constexpr uint32_t kPacketMZ = makePacketCode('M', 'Z');  // message, zlib JSON text
inline constexpr uint32_t kPacketBU = makePacketCode('B', 'U');  // message, UBJSON
inline constexpr uint32_t kPacketBZ = makePacketCode('B', 'Z');  // message, zlib UBJSON

// File-transfer records: the file transfer manager's own.
inline constexpr uint32_t kPacketRF = makePacketCode('R', 'F');  // file request
inline constexpr uint32_t kPacketDF = makePacketCode('D', 'F');  // file data / reply
inline constexpr uint32_t kPacketAF = makePacketCode('A', 'F');  // file acknowledgement
inline constexpr uint32_t kPacketSF = makePacketCode('S', 'F');  // file transfer start

// The records the device's meter operation sends to every open link
// (IServerNetworkManager::sendMeterPacket). Their layout belongs to the
// protocol (MeterPacket).
inline constexpr uint32_t kPacketBM = makePacketCode('B', 'M');  // meters, 8-bit values
inline constexpr uint32_t kPacketSM = makePacketCode('S', 'M');  // meters, 16-bit values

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
static_assert(sizeof(FileRequestPacket) == 536 && offsetof(FileRequestPacket, argument) == 280);
static_assert(sizeof(FileReplyPacket) == 4128 && offsetof(FileReplyPacket, status) == 28 &&
              offsetof(FileReplyPacket, data) == 32);
static_assert(sizeof(FileAckPacket) == 32);
static_assert(sizeof(MessagePacketWire) == 24);

inline constexpr uint32_t kMessageRecordSize = 24;
// No fixed record of any layer is larger: the library refuses larger ones.
inline constexpr uint32_t kLargestFixedRecord = sizeof(FileReplyPacket);

inline constexpr bool isMessageCode(uint32_t code) {
  return code == kPacketMJ || code == kPacketMZ || code == kPacketBU || code == kPacketBZ;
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

}  // namespace Korvalis::ZEL
