#include "persistence/archives/jsontextparser.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "base/formatters/readnumber.h"
#include "core/values/variant.h"
#include "persistence/archives/jsonarchivereader.h"
#include "platform/text/textlibrary.h"
#include "platform/text/utf8append.h"
#include "platform/text/variantvalue.h"

namespace {

// The Variant that a value layout is (Variant wraps exactly that layout).
const Variant& asVariant(const VariantValue& value) { return *reinterpret_cast<const Variant*>(&value); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that goes into a text as it is: no quote, backslash, control
// character or part of a multi-byte sequence.
bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The length of the well-formed UTF-8 sequence at p (lead byte >= 0x80,
// at most end), 0 when it is not one (overlong forms, surrogates and code
// points beyond U+10FFFF are not).
size_t utf8Sequence(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = p[0];
  unsigned char low = 0x80, high = 0xBF;
  size_t length;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<size_t>(end - p) < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return length;
}

}  // namespace

JsonTextParser::JsonTextParser(const char* data, size_t size, JsonArchive::Reader& reader)
    : at_(data), end_(data + size), reader_(reader) {}

tresult JsonTextParser::parse() {
  if (!at_ || static_cast<size_t>(end_ - at_) > static_cast<size_t>(kJsonMaxDocumentSize)) return kResultFalse;
  try {
    return document() ? kResultOk : kResultFalse;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}

bool JsonTextParser::document() {
  // A byte order mark may open the document.
  if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
  // The open containers, innermost last: true for an array. Iterative, so
  // that the depth bound, not the stack, limits nesting.
  bool isArray[kJsonMaxDepth];
  int32_t depth = 0;
  // A top-level array is kept one level down, as the attribute "" of the
  // list: it may nest one level less, or it could not be saved again.
  int32_t maxDepth = kJsonMaxDepth;
  const char* name = "";
  for (;;) {
    // A value is due.
    skipSpace();
    if (at_ == end_) return false;
    const char c = *at_;
    if (c == '{' || c == '[') {
      if (depth == 0 && c == '[') maxDepth = kJsonMaxDepth - 1;
      if (depth >= maxDepth || !countValue()) return false;
      ++at_;
      const bool array = c == '[';
      if (!(array ? reader_.openArray(name) : reader_.openObject(name))) return false;
      isArray[depth++] = array;
      skipSpace();
      if (at_ < end_ && *at_ == (array ? ']' : '}')) {
        ++at_;
        (void)reader_.close();
        --depth;
      } else {
        if (!array && !memberName()) return false;
        name = array ? "" : name_.c_str();
        continue;
      }
    } else if (!scalar(name)) {
      return false;
    }
    // A value ended: what follows it closes containers or starts the next.
    for (;;) {
      skipSpace();
      // As the text library reads it, a NUL byte ends the input.
      if (depth == 0) return at_ == end_ || *at_ == '\0';
      if (at_ == end_) return false;
      if (*at_ == ',') {
        ++at_;
        if (isArray[depth - 1]) {
          name = "";
        } else {
          skipSpace();
          if (!memberName()) return false;
          name = name_.c_str();
        }
        break;
      }
      if (*at_ != (isArray[depth - 1] ? ']' : '}')) return false;
      ++at_;
      (void)reader_.close();
      --depth;
    }
  }
}

bool JsonTextParser::memberName() {
  if (at_ == end_ || *at_ != '"') return false;
  ++at_;
  if (!scanText(name_)) return false;
  // A name ends at its first NUL where it is kept: "a\u0000b" would become
  // "a", one name with another member's.
  if (name_.find('\0') != std::string::npos) return false;
  skipSpace();
  if (at_ == end_ || *at_ != ':') return false;
  ++at_;
  return true;
}

bool JsonTextParser::scalar(const char* name) {
  if (!countValue()) return false;
  VariantValue v;
  switch (*at_) {
    case '"':
      return text(name);
    case 't':
      if (!literal("true", 4)) return false;
      v.type = VariantValue::kInt;
      v.intValue = 1;
      break;
    case 'f':
      if (!literal("false", 5)) return false;
      v.type = VariantValue::kInt;
      v.intValue = 0;
      break;
    case 'n':
      if (!literal("null", 4)) return false;
      break;
    default:
      return number(name);
  }
  return reader_.addValue(name, asVariant(v));
}

bool JsonTextParser::literal(const char* word, size_t length) {
  if (static_cast<size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0) return false;
  at_ += length;
  return true;
}

bool JsonTextParser::text(const char* name) {
  ++at_;
  if (!scanText(text_)) return false;
  // Short ASCII texts (most texts of a document) are widened here, without
  // the general decoder's intermediate copy.
  constexpr size_t kShort = 64;
  IString* string;
  if (ascii_ && text_.size() <= kShort) {
    char16_t wide[kShort];
    for (size_t i = 0; i < text_.size(); ++i) wide[i] = static_cast<unsigned char>(text_[i]);
    string = CreateString(wide, static_cast<int32_t>(text_.size()));
  } else {
    string = CreateStringFromCString(TextEncoding::UTF8, text_.data(), static_cast<int32_t>(text_.size()));
  }
  if (!string) return false;
  VariantValue v;
  v.type = VariantValue::kString | VariantValue::kOwned;
  v.text = string;
  const bool ok = reader_.addValue(name, asVariant(v));
  VariantValueClear(v);
  return ok;
}

bool JsonTextParser::scanText(std::string& out) {
  out.clear();
  ascii_ = true;
  for (;;) {
    const char* run = at_;
    while (at_ < end_ && isPlain(static_cast<unsigned char>(*at_))) ++at_;
    out.append(run, at_);
    if (out.size() > static_cast<size_t>(kJsonMaxTextLength) || at_ == end_) return false;
    const auto c = static_cast<unsigned char>(*at_);
    if (c == '"') {
      ++at_;
      return true;
    }
    if (c == '\\') {
      ++at_;
      if (!escape(out)) return false;
    } else if (c >= 0x80) {
      const size_t length =
          utf8Sequence(reinterpret_cast<const unsigned char*>(at_), reinterpret_cast<const unsigned char*>(end_));
      if (length == 0) return false;
      out.append(at_, length);
      at_ += length;
      ascii_ = false;
    } else {
      return false;  // a raw control character
    }
  }
}

bool JsonTextParser::escape(std::string& out) {
  if (at_ == end_) return false;
  const char c = *at_++;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      out.push_back(c);
      return true;
    case 'b':
      out.push_back('\b');
      return true;
    case 'f':
      out.push_back('\f');
      return true;
    case 'n':
      out.push_back('\n');
      return true;
    case 'r':
      out.push_back('\r');
      return true;
    case 't':
      out.push_back('\t');
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  uint32_t code;
  if (!hex4(code)) return false;
  if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
  if (code >= 0xD800 && code <= 0xDBFF) {
    // A high surrogate: its low one must follow at once.
    uint32_t low;
    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
    at_ += 2;
    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  if (code >= 0x80) ascii_ = false;
  appendUtf8(out, static_cast<char32_t>(code));
  return true;
}

bool JsonTextParser::hex4(uint32_t& out) {
  if (end_ - at_ < 4) return false;
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = *at_++;
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return false;
    out = out << 4 | digit;
  }
  return true;
}

bool JsonTextParser::number(const char* name) {
  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  const char* start = at_;
  if (at_ < end_ && *at_ == '-') ++at_;
  if (at_ == end_ || !isDigit(*at_)) return false;
  if (*at_ == '0')
    ++at_;
  else
    while (at_ < end_ && isDigit(*at_)) ++at_;
  bool integer = true;
  if (at_ < end_ && *at_ == '.') {
    integer = false;
    ++at_;
    if (at_ == end_ || !isDigit(*at_)) return false;
    while (at_ < end_ && isDigit(*at_)) ++at_;
  }
  if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
    integer = false;
    ++at_;
    if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    if (at_ == end_ || !isDigit(*at_)) return false;
    while (at_ < end_ && isDigit(*at_)) ++at_;
  }
  VariantValue v;
  if (integer) {
    // An integer beyond int64 is a double (a non-negative one up to
    // uint64's range exactly as that integer converts).
    if (*start == '-') {
      int64_t i;
      if (std::from_chars(start, at_, i).ec == std::errc()) {
        v.type = VariantValue::kInt;
        v.intValue = i;
        return reader_.addValue(name, asVariant(v));
      }
    } else {
      uint64_t u;
      if (std::from_chars(start, at_, u).ec == std::errc()) {
        v = VariantValue::ofUnsigned(u);
        return reader_.addValue(name, asVariant(v));
      }
    }
  }
  double d;
  const std::from_chars_result r = std::from_chars(start, at_, d);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range: a number too small reads as the nearest
    // double (zero, or a subnormal), one too large fails.
    const std::string_view token(start, size_t(at_ - start));
    if (Core::readNumberPrefix(token, d) != token.size() || !std::isfinite(d)) return false;
  } else if (r.ec != std::errc() || r.ptr != at_ || !std::isfinite(d)) {
    return false;
  }
  v.type = VariantValue::kFloat;
  v.floatValue = d;
  return reader_.addValue(name, asVariant(v));
}
