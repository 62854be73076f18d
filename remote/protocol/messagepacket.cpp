/*
 * Builds the outgoing record of a message, the counterpart of MessageAttributes::decode. encode
 * writes the attributes to a memory stream, deflates or copies the bytes into body_, and fills
 * record_ last. The record only points into body_, so its body is valid until the next clear or
 * encode.
 */
#include "remote/protocol/messagepacket.h"

#include <new>

#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/archives/ubjsonarchive.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagecompressor.h"

using Korvalis::ZEL::isMessageCode;
using Korvalis::ZEL::kMaxMessageBody;
using Korvalis::ZEL::kMessageRecordSize;
using Korvalis::ZEL::kPacketBU;
using Korvalis::ZEL::kPacketBZ;
using Korvalis::ZEL::kPacketMZ;

void MessagePacket::clear() {
  record_ = {};
  body_.clear();
}

bool MessagePacket::encode(const MessageAttributes& message, uint32_t code) {
  // Done before the code is checked, so every failure leaves a zeroed record instead of the
  // previous message.
  clear();
  if (!isMessageCode(code)) return false;

  const bool binary = code == kPacketBU || code == kPacketBZ;
  auto stream = makeObject<MemoryStreamObject>();
  bool ok;
  if (binary) {
    UBJsonArchive archive(stream.get());
    archive.setFlags(Archive::kTypedObjects);
    ok = archive.saveAttributes(CString(), message);
  } else {
    JsonArchive archive(stream.get());
    archive.setFlags(JsonArchive::kCompactText | Archive::kTypedObjects);
    ok = archive.saveAttributes(CString(), message);
  }
  if (!ok) return false;

  const auto* data = static_cast<const uint8_t*>(stream->getData());
  const size_t size = static_cast<size_t>(stream->getLength());
  if (code == kPacketMZ || code == kPacketBZ) {
    MessageCompressor* compressor = MessageCompressor::current();
    if (!compressor || !compressor->deflate(data, size, body_)) {
      // A deflate that fails midway can leave partial output here.
      body_.clear();
      return false;
    }
  } else {
    try {
      body_.assign(data, data + size);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // Measured after compression, matching decode, which compares the received length with the same
  // limit before inflating.
  if (body_.size() > kMaxMessageBody) {
    clear();
    return false;
  }
  // Sender and receiver travel as unsigned 32-bit fields: -1 goes out as 0xFFFFFFFF, and decode's
  // signed cast turns it back into -1.
  record_.header = {code, kMessageRecordSize, static_cast<uint32_t>(message.getSender().asInt()),
                    static_cast<uint32_t>(message.getReceiver().asInt())};
  // Taken once body_ has its final size, since growing it later could move the bytes.
  record_.body = body_.data();
  record_.length = static_cast<uint32_t>(body_.size());
  return true;
}
