/*
 * Translates between message packets and attribute lists. On the way in, the packet code selects
 * the decoding: the body is inflated when compressed, a text or binary JSON reader turns it into
 * events, and a bounding handler passes these to a builder that fills the message. On the way out,
 * a callback sends events to a JSON writer over a memory stream, and the stream's block,
 * compressed if asked, becomes the packet's body. Only buildMessagePacket fills in the header;
 * callers of the other encoders set it themselves.
 */
#include "simulator/messageattributes.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/io/memorystream.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/json/binaryreader.h"
#include "simulator/core/json/binarywriter.h"
#include "simulator/core/json/jsonreader.h"
#include "simulator/core/json/jsonwriter.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Korvalis {
namespace ZEL {

namespace {

// Receives an inflated body. It grows geometrically: a fixed growth step
// would copy the whole body again for every step, which makes a body near
// the size cap cost seconds. The inflater enforces the cap.
class InflatedBody : public Core::IO::Stream {
 public:
  int64_t tell() override { return static_cast<int64_t>(position); }
  // Mode 0 counts from the start, 1 from the current position, and other modes from the end. The
  // target is clamped to the stored bytes: with 10 bytes and position 4, seek(20, 1) aims at 24
  // and lands on 10. Thus position never passes bytes.size(), which the subtraction in read relies
  // on to avoid wrapping.
  int64_t seek(int64_t offset, int mode) override {
    int64_t target = mode == 0   ? offset
                     : mode == 1 ? static_cast<int64_t>(position) + offset
                                 : static_cast<int64_t>(bytes.size()) + offset;
    if (target < 0) target = 0;
    if (target > static_cast<int64_t>(bytes.size())) target = static_cast<int64_t>(bytes.size());
    position = static_cast<size_t>(target);
    return target;
  }
  int read(void* dst, int count) override {
    if (count <= 0 || !dst) return 0;
    const size_t n = std::min(static_cast<size_t>(count), bytes.size() - position);
    if (n > 0) std::memcpy(dst, bytes.data() + position, n);
    position += n;
    return static_cast<int>(n);
  }
  int write(const void* src, int count) override {
    if (count < 0 || (count > 0 && !src)) return -1;
    try {
      const auto* from = static_cast<const unsigned char*>(src);
      // Appending with insert avoids zero-filling bytes that the copy would overwrite at once.
      // After a seek back, bytes are replaced in place and the vector grows only by the part that
      // sticks out: size 10, position 8 and count 5 resize to 13.
      if (position == bytes.size())
        bytes.insert(bytes.end(), from, from + count);
      else {
        if (position + static_cast<size_t>(count) > bytes.size()) bytes.resize(position + static_cast<size_t>(count));
        std::memcpy(bytes.data() + position, from, static_cast<size_t>(count));
      }
    } catch (const std::bad_alloc&) {
      return -1;
    }
    // Advances only once the bytes are stored, so a write that ran out of memory leaves the
    // position where it was.
    position += static_cast<size_t>(count);
    return count;
  }

 private:
  std::vector<unsigned char> bytes;
  size_t position = 0;
};

// Hands the events of one message body to a builder, refusing every event
// beyond the message's bounds on nesting and on the number of values.
class BoundedBuilder : public Core::AttributeHandler {
 public:
  explicit BoundedBuilder(Core::Portable::Attributes& target) : builder(target) {}

  // The bound is checked first in each of these methods, so a refused event never reaches the
  // builder and the reader gets false. End events lower the depth but do not count as elements.
  bool beginObject(const char* name, int flags) override { return open() && builder.beginObject(name, flags); }
  bool endObject(const char* name, int flags) override { return close() && builder.endObject(name, flags); }
  bool beginArray(const char* name, int flags) override { return open() && builder.beginArray(name, flags); }
  bool endArray(const char* name, int flags) override { return close() && builder.endArray(name, flags); }
  bool stringValue(const char* name, const char* text, int flags) override {
    return count() && builder.stringValue(name, text, flags);
  }
  bool boolValue(const char* name, bool value, int flags) override {
    return count() && builder.boolValue(name, value, flags);
  }
  bool doubleValue(const char* name, double value, int flags) override {
    return count() && builder.doubleValue(name, value, flags);
  }
  bool intValue(const char* name, int64_t value, int flags) override {
    return count() && builder.intValue(name, value, flags);
  }
  bool nullValue(const char* name, int flags) override { return count() && builder.nullValue(name, flags); }

 private:
  // The increment comes before the comparison, so element 65536 is still accepted and element
  // 65537 is refused.
  bool count() { return ++elements <= MessageAttributes::kMaxElements; }
  // A container uses up one element and one level. The message object itself is level 1, which
  // leaves 63 levels inside it. A refused opening does not undo its counts, so a builder serves
  // one document; readPacket makes a new one for each call.
  bool open() { return count() && ++depth <= MessageAttributes::kMaxDepth; }
  bool close() {
    --depth;
    return true;
  }

  Core::Portable::AttributesBuilder builder;
  int elements = 0;
  int depth = 0;
};

}  // namespace

// The record is pointed at the body only after the block has changed hands, because the earlier
// pointer and length describe the previous body. Every path that sets a body goes through here,
// which keeps the two in step.
void OutgoingMessage::takeBody(Core::IO::MemoryStream& stream) {
  stream.detachBuffer(body);
  packet.body = static_cast<const uint8_t*>(body.getData());
  packet.length = static_cast<uint32_t>(body.getSize());
}

// The pointer leads into this object, so it must not be used after the message is gone.
PacketHeader* OutgoingMessage::record() { return &packet.header; }

MessageAttributes::MessageAttributes() {}

void MessageAttributes::setId(const char* name) {
  // Without memory for the text the id stays as it was.
  if (Core::Portable::Attribute* attribute = getOrAdd("id")) (void)attribute->setString(name ? name : "", false);
}

// A missing id, an id that is not a text and an empty id all read as "", so callers can compare
// the result without a null check.
const char* MessageAttributes::getId() const {
  const char* text = getString("id");
  return text ? text : "";
}

// The ids are copied and the old attributes dropped before anything is checked, so a refused
// packet cannot leave the previous message's content behind under the new ids.
bool MessageAttributes::readPacket(const MessagePacket& packet) {
  senderId = packet.header.sender;
  receiverId = packet.header.receiver;
  removeAll();

  const uint32_t code = packet.header.code;
  // The two flags are independent: 'BZ' sets both, so its body is inflated and then read as
  // binary, while 'MJ' sets neither and must be named separately in the test for foreign codes.
  const bool binary = code == kPacketBU || code == kPacketBZ;
  const bool compressed = code == kPacketMZ || code == kPacketBZ;
  if (!binary && !compressed && code != kPacketMJ) return false;

  const unsigned char* body = packet.body;
  const uint32_t length = packet.length;
  // The network library caps bodies already; a record from elsewhere is
  // held to the same limit.
  if (!body || length == 0 || length > kMaxMessageBody) return false;

  Core::IO::MemoryStream raw(const_cast<unsigned char*>(body), static_cast<int>(length));
  InflatedBody inflated;
  Core::IO::Stream* source = &raw;
  if (compressed) {
    // The inflater refuses output beyond its cap, so a small body cannot
    // blow up into unbounded memory.
    if (!Core::Portable::decompressToStream(&inflated, body, static_cast<int>(length), 15)) return false;
    source = &inflated;
  }
  // The readers bound nesting depth and text lengths; a failure keeps what
  // was read before it.
  BoundedBuilder builder(*this);
  if (binary) {
    Core::Text::Json::BinaryReader reader(*source, builder);
    return reader.parseDocument();
  }
  Core::Text::Json::Reader reader(*source, builder);
  return reader.parseDocument();
}

// Without compression the block changes owner without being copied, and the caller's stream is
// empty afterwards. With compression the body comes from a second stream, and the caller's stream
// keeps its block.
bool setMessageBody(OutgoingMessage& out, Core::IO::MemoryStream& stream, bool compress) {
  if (!compress) {
    out.takeBody(stream);
    return true;
  }
  Core::IO::MemoryStream packed(16384);
  if (!Core::Portable::compressToStream(&packed, stream.getData(), stream.getLength())) {
    // Taking over an empty stream replaces any body the message had, so the record does not go on
    // describing an earlier one.
    Core::IO::MemoryStream empty(0);
    out.takeBody(empty);
    return false;
  }
  out.takeBody(packed);
  return true;
}

// An encoding other than the four message codes sets neither flag and gives uncompressed text. The
// code is not stored in the header here, so the caller must write the same one there for the
// receiver to choose the right reader.
bool encodeMessageEvents(OutgoingMessage& out, uint32_t encoding,
                         const std::function<bool(Core::AttributeHandler&)>& write) {
  const bool binary = encoding == kPacketBU || encoding == kPacketBZ;
  const bool compress = encoding == kPacketMZ || encoding == kPacketBZ;
  Core::IO::MemoryStream stream(8192);
  bool ok;
  if (binary) {
    Core::Text::Json::BinaryWriter writer(stream);
    // Both answers count: the callback may report success although the writer has noted an error
    // of its own.
    ok = write(writer) && writer.isOk();
  } else {
    Core::Text::Json::Writer writer(stream, true);
    ok = write(writer);
    // The flush stands first so that it runs even when write failed. It must come before
    // setMessageBody takes the block, or text still held by the writer would be missing from the
    // body.
    ok = writer.flush() && ok;
  }
  if (!ok) return false;
  return setMessageBody(out, stream, compress);
}

// The attributes are replayed as events straight into the chosen writer. The lambda's reference
// capture is fine because it is called before this function returns.
bool encodeMessageBody(OutgoingMessage& out, const Core::Portable::Attributes& attributes, uint32_t encoding) {
  return encodeMessageEvents(out, encoding, [&](Core::AttributeHandler& handler) { return attributes.emit(handler); });
}

// The header is written before the body is encoded, so after a false answer it already looks
// complete; the packet must not be sent then. The size in the header is that of the record, while
// the body's length is kept in packet.length.
bool buildMessagePacket(OutgoingMessage& out, const MessageAttributes& message) {
  out.packet.header = {kPacketMJ, kMessageRecordSize, message.getSenderId(), message.getReceiverId()};
  return encodeMessageBody(out, message, kPacketMJ);
}

}  // namespace ZEL
}  // namespace Korvalis
