#include "persistence/archives/jsonarchive.h"

#include <new>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/imemorystream.h"
#include "core/storage/storage.h"
#include "persistence/archives/jsonarchivereader.h"
#include "persistence/archives/jsontextparser.h"
#include "persistence/archives/ubjsonarchive.h"
#include "platform/text/istream.h"
#include "platform/text/jsonlibrary.h"
#include "platform/text/textlibrary.h"

JsonArchive::JsonArchive(IStream* stream) : Archive(stream) {}

JsonArchive::~JsonArchive() = default;

bool JsonArchive::isAnonymous() const { return (getFlags() & kTypedObjects) == 0; }

ObjectReference<IAttributeHandler> JsonArchive::createWriter() {
  return adoptReference(JsonStringify(getStream(), (getFlags() & kCompactText) ? kJsonOptionCompact : 0));
}

tresult JsonArchive::parse(Reader& reader) {
  // A document in memory (protocol messages, files read whole) is parsed
  // where it lies, without a copy; the stream ends up at its end either way.
  if (auto memory = queryReference<IMemoryStream>(getStream())) {
    const int64_t at = memory->tell();
    const int32_t length = memory->getLength();
    const char* data = static_cast<const char*>(memory->getData());
    if (at >= 0 && at <= length && (data || at == length)) {
      (void)memory->seek(0, 2);
      return JsonTextParser(data ? data + at : "", static_cast<size_t>(length - at), reader).parse();
    }
  }
  // Any other stream is read whole first, at most one document's bytes.
  std::string bytes;
  try {
    constexpr int32_t kPiece = 64 * 1024;
    for (;;) {
      const size_t at = bytes.size();
      if (at > static_cast<size_t>(kJsonMaxDocumentSize)) return kResultFalse;
      bytes.resize(at + kPiece);
      const int32_t n = getStream()->read(bytes.data() + at, kPiece);
      if (n < 0 || n > kPiece) return kResultFalse;
      bytes.resize(at + static_cast<size_t>(n));
      if (n == 0) break;
    }
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return JsonTextParser(bytes.data(), bytes.size(), reader).parse();
}

bool JsonArchive::saveAttributes(const CString&, const Attributes& list) {
  // Releasing the writer finishes the output.
  auto writer = createWriter();
  return writer && writeObject(list, *writer);
}

bool JsonArchive::writeObject(const Attributes& list, IAttributeHandler& writer) { return writeList(writer, list, ""); }

bool JsonArchive::loadAttributes(const CString&, Attributes& list) {
  if (!getStream()) return false;
  tresult result;
  {
    // The reader re-creates typed objects as it dies, whether or not the
    // parse succeeded.
    Reader reader(list, *this);
    result = parse(reader);
  }
  return result == kResultOk;
}

namespace {

bool isAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

// A member name as a text object, for one writer event. Names are kept as
// UTF-8 bytes (the reader makes them so), and travel as the characters
// those bytes spell, so that a name reads back byte for byte. A name that is
// not UTF-8 has no such characters: any spelling of it would read back as
// another name, perhaps one the list holds already, so it is refused
// (valid() false) and the save fails. The text lives for the event only:
// names are never made process-wide constants.
class NameText {
 public:
  explicit NameText(const char* name) {
    text_ = *name ? CreateStringFromCString(TextEncoding::UTF8, name) : retainOf(GetEmptyString());
  }
  ~NameText() {
    if (text_) text_->release();
  }
  NameText(const NameText&) = delete;
  NameText& operator=(const NameText&) = delete;
  bool valid() const { return text_ != nullptr; }
  /// Only when valid().
  const IString& get() const { return *text_; }

 private:
  IString* text_ = nullptr;
};

}  // namespace

bool JsonArchive::writeList(IAttributeHandler& writer, const Attributes& list, const char* name) {
  NameText text(name);
  // The writer refuses to nest deeper than any parser reads, which also ends
  // a list that contains itself.
  if (!text.valid() || !writer.beginObject(text.get())) return false;
  for (int32_t i = 0, n = list.countAttributes(); i < n; ++i) {
    const Attribute* a = list.at(i);
    if (!writeValue(writer, a->getValue(), a->getName().str())) return false;
  }
  return writer.endObject(text.get());
}

bool JsonArchive::writeQueue(IAttributeHandler& writer, const AttributeQueue& queue, const char* name) {
  NameText text(name);
  if (!text.valid() || !writer.beginArray(text.get())) return false;
  for (int32_t i = 0, n = queue.count(); i < n; ++i) {
    const Attribute* a = queue.getEntry(i);
    if (a && !writeValue(writer, a->getValue(), "")) return false;
  }
  return writer.endArray(text.get());
}

bool JsonArchive::writePlain(IAttributeHandler& writer, const Variant& value, const char* name) {
  // Plain ASCII names (nearly all of them) go without a text object.
  if (isAscii(name)) return writer.setValue(name, value.raw());
  NameText text(name);
  return text.valid() && writer.setValue(text.get(), value.raw());
}

bool JsonArchive::writeValue(IAttributeHandler& writer, const Variant& value, const char* name) {
  if (!value.isObject()) return writePlain(writer, value, name);
  Object* object = unknownCast<Object>(value.asObject());
  if (object) {
    if (object->canCast(&Attributes::kClassInfo)) return writeList(writer, *static_cast<Attributes*>(object), name);
    if (object->canCast(&AttributeQueue::kClassInfo))
      return writeQueue(writer, *static_cast<AttributeQueue*>(object), name);
    if (getFlags() & kTypedObjects) {
      auto saved = makeObject<Attributes>();
      bool ok;
      {
        Storage storage(*saved, this);
        ok = object->save(storage);
      }
      if (!ok) return false;
      saved->setCString(kTypeIdName, CString(object->getClassInfo()->getPersistentName()));
      return writeList(writer, *saved, name);
    }
  }
  return writePlain(writer, Variant(), name);
}

namespace {

bool convert(IStream* destination, IStream* source, bool toBinary) {
  if (!destination || !source) return false;
  source->seek(0, 0);
  auto list = makeObject<Attributes>();
  bool ok;
  if (toBinary) {
    ok = JsonArchive(source).loadAttributes(CString(), *list) &&
         UBJsonArchive(destination).saveAttributes(CString(), *list);
  } else {
    ok = UBJsonArchive(source).loadAttributes(CString(), *list) &&
         JsonArchive(destination).saveAttributes(CString(), *list);
  }
  if (ok) destination->seek(0, 0);
  return ok;
}

}  // namespace

bool JsonArchive::convertUbjsonToJson(IStream* destination, IStream* source) {
  return convert(destination, source, false);
}

bool JsonArchive::convertJsonToUbjson(IStream* destination, IStream* source) {
  return convert(destination, source, true);
}
