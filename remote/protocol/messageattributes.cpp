/*
 * Decodes received packet bodies into the attribute list of a message. The packet code decides the
 * path in decode: a compressed body is inflated first, then the bytes are parsed as JSON or
 * UBJSON. Parse events pass through BoundedReader to the archive's reader, which stores them in
 * this object. The text returned by getID is cached beside the attributes, so setId and decode
 * both drop the cache.
 */
#include "remote/protocol/messageattributes.h"

#include <vector>

#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/archives/jsonarchivereader.h"
#include "platform/text/jsonlibrary.h"
#include "remote/protocol/messagecompressor.h"

DEFINE_CLASS(MessageAttributes, Attributes, "MessageAttributes");

using namespace Korvalis::ZEL;

namespace {

/// Hands the parse events of one body on to the archive's reader and stops
/// the parse at the first event beyond the message bounds.
class BoundedReader final : public IAttributeHandler {
 public:
  explicit BoundedReader(IAttributeHandler& reader) : reader_(reader) {}

  tresult queryInterface(const UID&, void** out) override {
    *out = nullptr;
    return kNoInterface;
  }
  // Lives on the caller's stack for one parse.
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool beginObject(const IString& name) override { return open() && reader_.beginObject(name); }
  bool endObject(const IString& name) override { return close() && reader_.endObject(name); }
  bool beginArray(const IString& name) override { return open() && reader_.beginArray(name); }
  bool endArray(const IString& name) override { return close() && reader_.endArray(name); }
  bool setValue(const char* name, const VariantValue& value) override {
    return count() && reader_.setValue(name, value);
  }
  bool setValue(const IString& name, const VariantValue& value) override {
    return count() && reader_.setValue(name, value);
  }

 private:
  // Counts first, then compares: value 65536 still passes, and the next one returns false, which
  // ends the parse.
  bool count() { return ++values_ <= MessageAttributes::kMaxValues; }
  // A container uses up one value as well as one level, so {"a":[1,2]} counts 4 values and reaches
  // depth 2.
  bool open() { return count() && ++depth_ <= MessageAttributes::kMaxDepth; }
  bool close() {
    --depth_;
    return true;
  }

  IAttributeHandler& reader_;
  int32_t values_ = 0;
  int32_t depth_ = 0;
};

}  // namespace

MessageAttributes::MessageAttributes(const char* id) { setId(id); }

MessageAttributes::MessageAttributes(const MessageAttributes& other)
    : Attributes(other), IMessage(), sender_(other.sender_), receiver_(other.receiver_), idCache_(other.idCache_) {}

tresult MessageAttributes::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMessage>(this, iid, out) ? kResultOk : Attributes::queryInterface(iid, out);
}

const CString& MessageAttributes::getID() const {
  // Empty doubles as "not read yet", so a message without an id looks it up again on each call.
  if (idCache_.isEmpty()) getCString(CString("id"), idCache_);
  return idCache_;
}

void MessageAttributes::setId(const char* id) {
  setCString(CString("id"), CString(id));
  idCache_ = CString();
}

bool MessageAttributes::decode(const MessagePacket& packet) {
  // Stored before any check, so a failed decode still shows whom the packet named. The cast makes
  // a field of 0xFFFFFFFF read as -1.
  sender_ = static_cast<int32_t>(packet.header.sender);
  receiver_ = static_cast<int32_t>(packet.header.receiver);
  // Emptied before the early returns below, so none of them leaves attributes of an earlier
  // message behind.
  removeAll();
  idCache_ = CString();

  const uint32_t code = packet.header.code;
  if (!isMessageCode(code)) return false;
  if (!packet.body || packet.length == 0 || packet.length > kMaxMessageBody) return false;

  const uint8_t* data = packet.body;
  size_t size = packet.length;
  // Declared outside the branch because data points into it until the parse has finished.
  std::vector<uint8_t> inflated;
  if (code == kPacketMZ || code == kPacketBZ) {
    MessageCompressor* compressor = MessageCompressor::current();
    if (!compressor || !compressor->inflate(data, size, kMaxInflatedBody, inflated)) return false;
    data = inflated.data();
    // At most kMaxInflatedBody (16 MiB) here, so the narrowing to int32_t for the stream loses
    // nothing.
    size = inflated.size();
  }
  // An uncompressed body is parsed where it lies.
  auto stream = ObjectReference<MemoryStreamObject>::adopt(
      new MemoryStreamObject(const_cast<uint8_t*>(data), static_cast<int32_t>(size)));
  bool ok;
  {
    JsonArchive archive(stream.get());
    JsonArchive::Reader reader(*this, archive);
    BoundedReader bounded(reader);
    const bool binary = code == kPacketBU || code == kPacketBZ;
    ok = (binary ? UBJsonParse(stream.get(), &bounded) : JsonParse(stream.get(), &bounded)) == kResultOk;
  }
  // The reader stores attributes as events arrive, so a parse that stops halfway, on bad text or
  // on a bound, has already filled part of the list.
  if (!ok) removeAll();
  return ok;
}

MessageAttributes* MessageAttributes::cast(IUnknown* unknown) { return unknownCast<MessageAttributes>(unknown); }
