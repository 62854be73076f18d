#include "platform/text/jsonlibrary.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/text/jsontextwriter.h"
#include "platform/text/textlibrary.h"
#include "platform/text/ubjsonwriter.h"

namespace {

using Json = nlohmann::json;

// Reads from the stream's position to its end; false for a stream that
// refuses a read or holds more than one document may have.
bool readDocument(IStream& stream, std::string& bytes) {
  constexpr int32_t kPiece = 64 * 1024;
  for (;;) {
    size_t at = bytes.size();
    if (at > static_cast<size_t>(kJsonMaxDocumentSize)) return false;
    bytes.resize(at + kPiece);
    int32_t n = stream.read(bytes.data() + at, kPiece);
    if (n < 0 || n > kPiece) return false;
    bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) return true;
  }
}

bool isAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Turns the parse events of the JSON library into IAttributeHandler events,
// within the bounds of every parse.
class EventAdapter {
 public:
  EventAdapter(IAttributeHandler& handler, bool finiteOnly) : handler_(handler), finiteOnly_(finiteOnly) {
    frames_.reserve(16);
  }
  ~EventAdapter() {
    for (Frame& f : frames_) f.name->release();
  }
  EventAdapter(const EventAdapter&) = delete;
  EventAdapter& operator=(const EventAdapter&) = delete;

  // --- the JSON library's event interface ---
  bool null() {
    VariantValue v;
    return value(v);
  }
  bool boolean(bool b) {
    VariantValue v;
    v.type = VariantValue::kInt;
    v.intValue = b ? 1 : 0;
    return value(v);
  }
  bool number_integer(Json::number_integer_t i) {
    VariantValue v;
    v.type = VariantValue::kInt;
    v.intValue = i;
    return value(v);
  }
  bool number_unsigned(Json::number_unsigned_t u) { return value(VariantValue::ofUnsigned(u)); }
  bool number_float(Json::number_float_t d, const Json::string_t&) {
    // In JSON text a non-finite number can only be an overflow.
    if (finiteOnly_ && !std::isfinite(d)) return false;
    VariantValue v;
    v.type = VariantValue::kFloat;
    v.floatValue = d;
    return value(v);
  }
  bool string(Json::string_t& s) {
    if (s.size() > static_cast<size_t>(kJsonMaxTextLength)) return false;
    IString* text = makeText(s);
    if (!text) return false;  // not UTF-8
    VariantValue v;
    v.type = VariantValue::kString | VariantValue::kOwned;
    v.text = text;
    bool ok = value(v);
    VariantValueClear(v);
    return ok;
  }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t count) { return open(false, count); }
  bool key(Json::string_t& k) {
    if (k.size() > static_cast<size_t>(kJsonMaxTextLength)) return false;
    // A name ends at its first NUL where it is kept: "a\u0000b" would
    // become "a", one name with another member's.
    if (k.find('\0') != std::string::npos) return false;
    key_.swap(k);
    return true;
  }
  bool end_object() { return close(false); }
  bool start_array(std::size_t count) { return open(true, count); }
  bool end_array() { return close(true); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Frame {
    bool isArray;
    IString* name;  // held until the container ends
  };

  // Short ASCII texts (most texts of a document) are widened here, without
  // the general decoder's intermediate copy.
  static IString* makeText(const std::string& s) {
    constexpr size_t kShort = 64;
    if (s.size() <= kShort) {
      char16_t wide[kShort];
      size_t n = 0;
      for (; n < s.size(); ++n) {
        unsigned char c = static_cast<unsigned char>(s[n]);
        if (c >= 0x80) break;
        wide[n] = c;
      }
      if (n == s.size()) return CreateString(wide, static_cast<int32_t>(n));
    }
    return CreateStringFromCString(TextEncoding::UTF8, s.data(), static_cast<int32_t>(s.size()));
  }

  bool named() const { return !frames_.empty() && !frames_.back().isArray; }

  // The member name as a new text object; null for a name that is not UTF-8.
  IString* nameText() const {
    if (!named() || key_.empty()) return retainOf(GetEmptyString());
    return CreateStringFromCString(TextEncoding::UTF8, key_.data(), static_cast<int32_t>(key_.size()));
  }

  // Counts one value or container against the bound of a document.
  bool countValue() { return ++values_ <= kJsonMaxValues; }

  bool value(const VariantValue& v) {
    if (!countValue()) return false;
    // Plain ASCII names (nearly all of them) go without a text object.
    if (!named() || isAscii(key_)) return handler_.setValue(named() ? key_.c_str() : "", v);
    IString* name = nameText();
    if (!name) return false;
    bool ok = handler_.setValue(*name, v);
    name->release();
    return ok;
  }

  bool open(bool isArray, std::size_t count) {
    // A count announces an optimised container, which this library refuses.
    if (count != static_cast<std::size_t>(-1)) return false;
    if (frames_.size() >= static_cast<size_t>(kJsonMaxDepth) || !countValue()) return false;
    IString* name = nameText();
    if (!name) return false;
    frames_.push_back({isArray, name});
    return isArray ? handler_.beginArray(*name) : handler_.beginObject(*name);
  }

  bool close(bool isArray) {
    if (frames_.empty() || frames_.back().isArray != isArray) return false;
    IString* name = frames_.back().name;
    frames_.pop_back();
    bool ok = isArray ? handler_.endArray(*name) : handler_.endObject(*name);
    name->release();
    return ok;
  }

  IAttributeHandler& handler_;
  bool finiteOnly_;
  std::vector<Frame> frames_;
  std::string key_;
  int32_t values_ = 0;
};

tresult parseBytes(const char* begin, size_t size, IAttributeHandler& handler,
                   nlohmann::detail::input_format_t format) {
  try {
    EventAdapter adapter(handler, format == nlohmann::detail::input_format_t::json);
    bool ok = Json::sax_parse(begin, begin + size, &adapter, format, true);
    return ok ? kResultOk : kResultFalse;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (...) {
    // The JSON library reports through exceptions in a few corners; a
    // failure here is a result.
    return kResultFalse;
  }
}

tresult parse(IStream* stream, IAttributeHandler* handler, nlohmann::detail::input_format_t format) {
  if (!stream || !handler) return kInvalidArgument;
  std::string bytes;
  try {
    if (!readDocument(*stream, bytes)) return kResultFalse;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return parseBytes(bytes.data(), bytes.size(), *handler, format);
}

}  // namespace

tresult JsonParse(IStream* stream, IAttributeHandler* handler) {
  return parse(stream, handler, nlohmann::detail::input_format_t::json);
}

tresult JsonParseBytes(const char* data, size_t size, IAttributeHandler* handler) {
  if ((!data && size > 0) || !handler) return kInvalidArgument;
  if (size > static_cast<size_t>(kJsonMaxDocumentSize)) return kResultFalse;
  return parseBytes(data ? data : "", size, *handler, nlohmann::detail::input_format_t::json);
}

tresult UBJsonParse(IStream* stream, IAttributeHandler* handler) {
  return parse(stream, handler, nlohmann::detail::input_format_t::ubjson);
}

IAttributeHandler* JsonStringify(IStream* stream, int32_t options) {
  if (!stream) return nullptr;
  return new JsonTextWriter(stream, options);
}

IAttributeHandler* UBJsonWrite(IStream* stream, int32_t) {
  if (!stream) return nullptr;
  return new UBJsonWriter(stream);
}
