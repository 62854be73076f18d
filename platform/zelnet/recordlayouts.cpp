/*
 * Judges fixed records by their code, size and fields. A code is a message code, a file-transfer
 * code whose size and check are built in here, or one looked up in a table that addRecordLayout
 * fills at start-up. fixedPacketSize and checkFixedRecord only read that table, and entries are
 * neither changed nor removed once entered.
 */
#include "platform/zelnet/recordlayouts.h"

#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

namespace {

struct Layout {
  uint32_t code;
  uint32_t size;
  RecordCheck check;
};

// Room for every record of the protocol, with some to spare.
constexpr size_t kMaxLayouts = 32;
Layout gLayouts[kMaxLayouts];
size_t gLayoutCount = 0;

const Layout* findLayout(uint32_t code) {
  for (size_t i = 0; i < gLayoutCount; ++i)
    if (gLayouts[i].code == code) return &gLayouts[i];
  return nullptr;
}

// Must name the same codes as transferRecordSize: a code listed only here would get size 0, and
// checkFixedRecord would refuse every record of it.
bool isTransferCode(uint32_t code) {
  return code == kPacketRF || code == kPacketSF || code == kPacketDF || code == kPacketAF;
}

// Checks of the library's own fixed records.
const char* checkTransferRecord(const void* record) {
  // The casts below read past the 16-byte header, so the caller must first have matched the length
  // to transferRecordSize.
  const auto* h = static_cast<const PacketHeader*>(record);
  // The 16-bit length field can claim up to 65535 bytes while data holds 4096, so 4097 is refused
  // here although the record's size is right.
  if (h->code == kPacketDF)
    return static_cast<const FileReplyPacket*>(record)->length <= kFileChunkSize ? nullptr
                                                                                 : "chunk length beyond the record";
  if (h->code == kPacketAF) return nullptr;
  const auto* p = static_cast<const FileRequestPacket*>(record);
  return isTerminated(p->path) && isTerminated(p->argument) ? nullptr : "unterminated text field";
}

uint32_t transferRecordSize(uint32_t code) {
  switch (code) {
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

}  // namespace

bool addRecordLayout(uint32_t code, uint32_t size, RecordCheck check) {
  if (isMessageCode(code) || isTransferCode(code)) return false;
  if (size < sizeof(PacketHeader) || size > kLargestFixedRecord) return false;
  // Tested before the room in the table, so repeating an entry still succeeds when all 32 places
  // are taken.
  if (const Layout* known = findLayout(code)) return known->size == size && known->check == check;
  if (gLayoutCount == kMaxLayouts) return false;
  gLayouts[gLayoutCount++] = Layout{code, size, check};
  return true;
}

uint32_t fixedPacketSize(uint32_t code) {
  if (isMessageCode(code)) return kMessageRecordSize;
  if (isTransferCode(code)) return transferRecordSize(code);
  const Layout* layout = findLayout(code);
  return layout ? layout->size : 0;
}

const char* checkFixedRecord(const void* record, size_t length) {
  // Comes first because the code and size fields may be read only once 16 bytes are there.
  if (length < sizeof(PacketHeader)) return "record shorter than its header";
  const auto* h = static_cast<const PacketHeader*>(record);
  if (h->size != length) return "record size field does not match its length";
  const uint32_t code = h->code;
  if (isMessageCode(code)) return "message record without its body";
  if (isTransferCode(code))
    return length == transferRecordSize(code) ? checkTransferRecord(record) : "record size does not match its code";
  const Layout* layout = findLayout(code);
  if (!layout) return length <= kLargestFixedRecord ? nullptr : "record too large";
  if (length != layout->size) return "record size does not match its code";
  return layout->check ? layout->check(record) : nullptr;
}

}  // namespace Korvalis::ZEL
