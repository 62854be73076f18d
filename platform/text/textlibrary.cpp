/*
 * Wraps the C allocator, makes text objects from UTF-16 or 8-bit input, and turns a text into an
 * integer, float or string VariantValue. Constants are looked up, or made on first request, in two
 * tables guarded by one mutex; entries are not removed, so their pointers can be held without
 * counting. The Create functions instead hand the caller a reference to release, and
 * ParseVariantString passes such a reference on to the variant when the text is no number.
 */
#include "platform/text/textlibrary.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/text/cstringbuffer.h"
#include "platform/text/textcodec.h"
#include "platform/text/textstring.h"

// malloc(0) may answer null, which a caller would take for out of memory, so size 0 asks for one
// byte.
void* core_malloc(size_t size) { return std::malloc(size ? size : 1); }

void core_free(void* block) { std::free(block); }

// A realloc to size 0 may free the block; asking for one byte keeps a live block to return.
void* core_realloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }

IString* GetEmptyString() {
  // Immortal: holders retain and release it freely, and its count never reads
  // as 1, so no holder ever edits it in place.
  static TextString* empty = new TextString({}, true);
  return empty;
}

namespace {

// Constants live for the process. The tables are function-local so that any
// static initialiser may ask for a constant, whatever the file order.
struct ConstantTables {
  std::mutex lock;
  std::map<std::string, IString*, std::less<>> strings;
  std::map<std::string, CStringBuffer*, std::less<>> cstrings;
};

ConstantTables& tables() {
  // Not destroyed at exit, so constants can still be asked for while other static objects are
  // being torn down.
  static ConstantTables* t = new ConstantTables;
  return *t;
}

}  // namespace

IString* GetConstantString(const char* text) {
  std::string key = text ? text : "";
  // Answered before the table is touched, so the empty text is neither stored nor counted by
  // CountConstantTexts.
  if (key.empty()) return GetEmptyString();
  ConstantTables& t = tables();
  // Held from lookup to insertion; otherwise two threads could each make an object for the same
  // text.
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.strings.find(key);
  if (it != t.strings.end()) return it->second;
  std::u16string chars;
  (void)TextCodec::decode(TextEncoding::ASCII, key, chars);  // ASCII takes every byte
  IString* s = new TextString(std::move(chars), true);
  t.strings.emplace(std::move(key), s);
  return s;
}

IString* CreateString(const char16_t* chars, int32_t count) {
  if (!chars) return new TextString();
  // A negative count reads up to the terminating 0, while any other count copies exactly that many
  // characters, embedded zeros included.
  if (count < 0) return new TextString(std::u16string(chars));
  return new TextString(std::u16string(chars, count));
}

IString* CreateStringFromCString(TextEncoding encoding, const char* text, int32_t count) {
  std::u16string chars;
  // Null text skips decoding and gives an empty object, whatever the encoding.
  if (text) {
    std::string_view bytes = count < 0 ? std::string_view(text) : std::string_view(text, count);
    if (!TextCodec::decode(encoding, bytes, chars)) return nullptr;
  }
  return new TextString(std::move(chars));
}

ConstantCString GetConstantCString(const char* text) {
  if (!text || !*text) return {"", nullptr};
  ConstantTables& t = tables();
  std::lock_guard<std::mutex> guard(t.lock);
  // The table's std::less<> compares a view with the stored keys, so a hit builds no std::string.
  auto it = t.cstrings.find(std::string_view(text));
  if (it == t.cstrings.end()) it = t.cstrings.emplace(text, new CStringBuffer(text, true)).first;
  return {it->second->data(), it->second};
}

int32_t CountConstantTexts() {
  ConstantTables& t = tables();
  std::lock_guard<std::mutex> guard(t.lock);
  return static_cast<int32_t>(t.strings.size() + t.cstrings.size());
}

IMutableCString* CreateMutableCString(const char* text) {
  auto* buffer = new CStringBuffer(text);
  if (!buffer->ok()) {
    buffer->release();
    return nullptr;
  }
  return buffer;
}

// Releases the text or object just when the variant owns it; a lent pointer is dropped.
// Overwriting type also removes the owned flag, so clearing twice does not release twice.
void VariantValueClear(VariantValue& v) {
  if (v.owned()) {
    if (v.kind() == VariantValue::kString && v.text)
      v.text->release();
    else if (v.kind() == VariantValue::kObject && v.object)
      v.object->release();
  }
  v.type = VariantValue::kEmpty;
  v.intValue = 0;
}

void ParseVariantString(VariantValue& v, const char16_t* text, int32_t count) {
  VariantValueClear(v);
  IString* s = CreateString(text, text ? count : 0);
  IStringConversion* conv = nullptr;
  s->queryInterface(IStringConversion::iid, reinterpret_cast<void**>(&conv));
  // Numbers must be the whole text: white space around keeps it a text.
  bool bare = s->isEmpty() || (s->data()[0] > u' ' && s->data()[s->length() - 1] > u' ' && s->data()[0] != 0xA0 &&
                               s->data()[s->length() - 1] != 0xA0);
  int64_t i = 0;
  double d = 0;
  // getInt and getFloat skip surrounding white space themselves, hence the bare test. The integer
  // goes first because "12" would also read as a float; "99999999999999999999" overflows 64 bits
  // and so reaches getFloat.
  if (bare && conv->getInt(i) == kResultOk) {
    v.type = VariantValue::kInt;
    v.intValue = i;
    s->release();
  } else if (bare && conv->getFloat(d) == kResultOk) {
    v.type = VariantValue::kFloat;
    v.floatValue = d;
    s->release();
  } else {
    v.type = VariantValue::kString | VariantValue::kOwned;
    v.text = s;  // adopts the reference
  }
  // conv is a reference of its own beside s, so it is given back on every path, even where s went
  // to the variant.
  conv->release();
}
