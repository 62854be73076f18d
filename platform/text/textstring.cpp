/*
 * Holds a text as UTF-16 units and provides searching, editing, number parsing and formatting on
 * it. Number readers trim the text, narrow it to ASCII and then parse; the append functions for
 * numbers format into a local buffer and widen the result. scanFormat and appendFormat are
 * counterparts that use numbered placeholders to move values between a text and an array of
 * VariantValue, relying on ParseVariantString and on the append functions respectively. Lengths
 * and indexes count UTF-16 units, so a character outside the basic plane counts as two.
 */
#include "platform/text/textstring.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/formatters/readnumber.h"
#include "platform/text/textcodec.h"
#include "platform/text/textlibrary.h"
#include "platform/text/unknownimplementation.h"

namespace {

// What retain and release answer for an immortal text, whose real count is left untouched. It must
// differ from 1, which would tell a holder that the text is its own to edit.
constexpr int32_t kImmortalCount = 0x40000000;

// The view borrows the characters of s, so it must not be used after s is edited or released.
std::u16string_view viewOf(const IString& s) { return std::u16string_view(s.data(), static_cast<size_t>(s.length())); }

// Covers space, tab to carriage return and the no-break space U+00A0; wider Unicode spaces such as
// U+2003 count as text.
bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0xA0; }

// The text as ASCII, or false when it holds anything else.
bool asciiOf(std::u16string_view text, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    // Zero is refused too, so a text with an embedded NUL is not taken for a number. On false, out
    // holds the characters before the offending one.
    if (c == 0 || c > 0x7F) return false;
    out.push_back(static_cast<char>(c));
  }
  return true;
}

std::u16string_view trimmed(std::u16string_view t) {
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  return t;
}

// Decimal integer: optional sign, at least one digit, nothing else.
bool parseDecimal(std::string_view s, int64_t& value) {
  size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  // std::from_chars takes a leading '-' but not a '+', so the plus is stepped over. The digit
  // check above has already refused "+-7".
  const char* b = s.data() + (s[0] == '+' ? 1 : 0);
  const char* e = s.data() + s.size();
  int64_t v = 0;
  auto r = std::from_chars(b, e, v);
  // Overflow fails here: "9223372036854775808" is one above the largest int64_t. value is written
  // only after this test, so it keeps its old content on failure.
  if (r.ec != std::errc() || r.ptr != e) return false;
  value = v;
  return true;
}

void appendAscii(std::u16string& out, const char* s) {
  // The cast stops a byte above 0x7F from being sign-extended to U+FFxx where char is signed.
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, such
// as "0.1" for 0.1, which fits easily in 64 characters.
std::string shortestFloat(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Precomposed letters for a base letter and a combining accent.
struct Composition {
  char16_t base;
  char16_t mark;
  char16_t composed;
};
// The macro pastes u onto the letter, so 'A' becomes u'A'. A pair missing here is left by
// normalize as two characters.
const Composition kCompositions[] = {
#define C(b, m, c) \
  { u##b, m, c }
    C('A', 0x300, 0xC0), C('A', 0x301, 0xC1), C('A', 0x302, 0xC2), C('A', 0x303, 0xC3), C('A', 0x308, 0xC4),
    C('A', 0x30A, 0xC5), C('C', 0x327, 0xC7), C('E', 0x300, 0xC8), C('E', 0x301, 0xC9), C('E', 0x302, 0xCA),
    C('E', 0x308, 0xCB), C('I', 0x300, 0xCC), C('I', 0x301, 0xCD), C('I', 0x302, 0xCE), C('I', 0x308, 0xCF),
    C('N', 0x303, 0xD1), C('O', 0x300, 0xD2), C('O', 0x301, 0xD3), C('O', 0x302, 0xD4), C('O', 0x303, 0xD5),
    C('O', 0x308, 0xD6), C('U', 0x300, 0xD9), C('U', 0x301, 0xDA), C('U', 0x302, 0xDB), C('U', 0x308, 0xDC),
    C('Y', 0x301, 0xDD), C('a', 0x300, 0xE0), C('a', 0x301, 0xE1), C('a', 0x302, 0xE2), C('a', 0x303, 0xE3),
    C('a', 0x308, 0xE4), C('a', 0x30A, 0xE5), C('c', 0x327, 0xE7), C('e', 0x300, 0xE8), C('e', 0x301, 0xE9),
    C('e', 0x302, 0xEA), C('e', 0x308, 0xEB), C('i', 0x300, 0xEC), C('i', 0x301, 0xED), C('i', 0x302, 0xEE),
    C('i', 0x308, 0xEF), C('n', 0x303, 0xF1), C('o', 0x300, 0xF2), C('o', 0x301, 0xF3), C('o', 0x302, 0xF4),
    C('o', 0x303, 0xF5), C('o', 0x308, 0xF6), C('u', 0x300, 0xF9), C('u', 0x301, 0xFA), C('u', 0x302, 0xFB),
    C('u', 0x308, 0xFC), C('y', 0x301, 0xFD), C('y', 0x308, 0xFF),
#undef C
};

// Owns copies of the text and delimiters, so it can outlive the string it came from. pos_ is the
// start of the next token: size() still means one last empty token, size() + 1 means done. "a,b,"
// split at "," gives "a", "b" and "" when empty tokens are kept, otherwise "a" and "b".
class TextTokenizer final : public UnknownImplementation<IStringTokenizer> {
 public:
  TextTokenizer(std::u16string text, std::u16string delimiters, bool keepEmpty)
      : text_(std::move(text)), delimiters_(std::move(delimiters)), keepEmpty_(keepEmpty) {
    skip();
  }
  bool done() const override { return pos_ > text_.size(); }
  IString* next(char16_t& delimiter) override {
    // Stays 0 for a token that ends with the text, which tells it from one ended by a delimiter.
    delimiter = 0;
    if (done()) return nullptr;
    size_t end = pos_;
    while (end < text_.size() && delimiters_.find(text_[end]) == std::u16string::npos) ++end;
    IString* token = CreateString(text_.data() + pos_, static_cast<int32_t>(end - pos_));
    if (end < text_.size()) {
      delimiter = text_[end];
      pos_ = end + 1;
      // With empty tokens dropped, this passes the rest of a run: "a;,b" split at ";," reports ';'
      // after "a" and goes on at "b".
      skip();
    } else {
      pos_ = text_.size() + 1;
    }
    return token;
  }

 private:
  ~TextTokenizer() = default;
  // Without kTokenizeKeepEmpty, runs of delimiters yield no empty tokens, and
  // a text that is empty or only delimiters has no token at all.
  void skip() {
    if (keepEmpty_) return;
    while (pos_ < text_.size() && delimiters_.find(text_[pos_]) != std::u16string::npos) ++pos_;
    // One past size() makes done() true, so trailing delimiters yield no final empty token.
    if (pos_ >= text_.size()) pos_ = text_.size() + 1;
  }
  std::u16string text_;
  std::u16string delimiters_;
  bool keepEmpty_;
  size_t pos_ = 0;
};

}  // namespace

TextString::TextString(std::u16string text, bool immortal) : text_(std::move(text)), immortal_(immortal) {}

tresult TextString::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IString>(this, iid, out, IUnknown::iid) || provideInterface<IStringConversion>(this, iid, out))
    return kResultOk;
  return noInterface(out);
}

int32_t TextString::retain() {
  if (immortal_) return kImmortalCount;
  return ++count_;
}

int32_t TextString::release() {
  if (immortal_) return kImmortalCount;
  // The new count is kept in a local because members are gone once the object has deleted itself.
  int32_t n = --count_;
  if (n == 0) delete this;
  return n;
}

bool TextString::isEmpty() const { return text_.empty(); }
int32_t TextString::length() const { return static_cast<int32_t>(text_.size()); }

// An index out of range answers 0, the same as a zero character stored in the text.
char16_t TextString::charAt(int32_t index) const { return index >= 0 && index < length() ? text_[index] : 0; }

int32_t TextString::copyChars(char16_t* buffer, int32_t capacity) const {
  if (!buffer || capacity < 1) return 0;
  // One place is kept for the terminator: "hello" with capacity 4 writes "hel" and answers 3.
  int32_t n = std::min(capacity - 1, length());
  std::memcpy(buffer, text_.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

int32_t TextString::toCString(TextEncoding encoding, char* buffer, int32_t size) const {
  return TextCodec::encode(encoding, text_, buffer, size);
}

// Maps one unit to one unit, so toLowercase can work in place and the searches can fold both sides
// character by character without changing lengths. Units outside the listed ranges are returned as
// they are.
char16_t TextString::lowerChar(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
  // Capital and small letters lie 32 apart here, as in 0xC9 to 0xE9; 0xD7 is the multiplication
  // sign and has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // From here to 0x17E capitals and small letters alternate, and which parity is the capital
  // changes between ranges: even here, odd from 0x139, as in 0x141 to 0x142.
  if (c >= 0x100 && c <= 0x137 && !(c & 1)) return c + 1;
  if (c >= 0x139 && c <= 0x148 && (c & 1)) return c + 1;
  if (c >= 0x14A && c <= 0x177 && !(c & 1)) return c + 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E && (c & 1)) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  // This Cyrillic row lies 80 below its small letters, not 32: 0x401 becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Orders by the numeric value of the UTF-16 units, not by any language's rules. When one text
// begins the other, the shorter comes first: "ab" before "abc".
int32_t TextString::compare(const IString& other, int32_t flags) const {
  std::u16string_view a = text_, b = viewOf(other);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (flags & kStringIgnoreCase) x = lowerChar(x), y = lowerChar(y);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int32_t TextString::find(const IString& other, int32_t flags) const {
  std::u16string_view hay = text_, needle = viewOf(other);
  // Also keeps the unsigned subtraction for last from wrapping. An empty needle passes and is
  // found at 0, or at the text's length when searching from the end.
  if (needle.size() > hay.size()) return -1;
  const bool fold = flags & kStringIgnoreCase;
  auto matchAt = [&](size_t pos) {
    for (size_t k = 0; k < needle.size(); ++k) {
      char16_t x = hay[pos + k], y = needle[k];
      if (fold) x = lowerChar(x), y = lowerChar(y);
      if (x != y) return false;
    }
    return true;
  };
  const size_t last = hay.size() - needle.size();
  if (flags & kStringFromEnd) {
    // Testing before decrementing lets an unsigned pos run from last down to 0 inclusive and then
    // stop.
    for (size_t pos = last + 1; pos-- > 0;)
      if (matchAt(pos)) return static_cast<int32_t>(pos);
  } else {
    for (size_t pos = 0; pos <= last; ++pos)
      if (matchAt(pos)) return static_cast<int32_t>(pos);
  }
  return -1;
}

IString* TextString::subString(int32_t index, int32_t count) const {
  // An index equal to the length is valid and gives an empty text; beyond that the answer is null.
  if (index < 0 || index > length()) return nullptr;
  int32_t avail = length() - index;
  if (count < 0 || count > avail) count = avail;
  return new TextString(text_.substr(index, count));
}

// Null delimiters match nothing, so a text that is not empty comes back whole as a single token.
IStringTokenizer* TextString::tokenize(const char16_t* delimiters, int32_t flags) const {
  return new TextTokenizer(text_, delimiters ? std::u16string(delimiters) : std::u16string(),
                           (flags & kTokenizeKeepEmpty) != 0);
}

IString* TextString::clone() const { return new TextString(text_); }
const char16_t* TextString::data() const { return text_.c_str(); }

// Hashes whole UTF-16 units with wrapping 32-bit arithmetic and no case folding, so texts that are
// equal only under kStringIgnoreCase may hash differently.
uint32_t TextString::hash() const {
  uint32_t h = 2166136261u;
  for (char16_t c : text_) {
    h ^= static_cast<uint32_t>(c);
    h *= 16777619u;
  }
  return h;
}

tresult TextString::appendChars(const char16_t* chars, int32_t count) {
  if (!chars) return kResultOk;
  if (count < 0)
    text_ += chars;
  else
    text_.append(chars, count);
  return kResultOk;
}

tresult TextString::appendCString(TextEncoding encoding, const char* text, int32_t count) {
  if (!text) return kResultOk;
  std::string_view bytes = count < 0 ? std::string_view(text) : std::string_view(text, count);
  // Decoding appends straight to text_, which relies on decode leaving its output unchanged when
  // it fails.
  return TextCodec::decode(encoding, bytes, text_) ? kResultOk : kResultFalse;
}

tresult TextString::append(const IString& other) {
  text_ += std::u16string(viewOf(other));  // copy first: other may be this
  return kResultOk;
}

tresult TextString::insert(int32_t index, const IString& other) {
  // An index out of range is moved to the nearest end: -5 inserts at the front, one past the
  // length appends.
  index = std::clamp(index, 0, length());
  text_.insert(index, std::u16string(viewOf(other)));
  return kResultOk;
}

tresult TextString::remove(int32_t index, int32_t count) {
  if (index < 0) index = 0;
  if (index >= length()) return kResultOk;
  int32_t avail = length() - index;
  // A negative or too large count removes everything from index on.
  if (count < 0 || count > avail) count = avail;
  text_.erase(index, count);
  return kResultOk;
}

tresult TextString::truncate(int32_t index) {
  if (index < 0) index = 0;
  if (index < length()) text_.resize(index);
  return kResultOk;
}

tresult TextString::trimWhitespace() {
  // The trimmed view points into text_ itself, so it is copied to a new string before text_ is
  // overwritten.
  text_ = std::u16string(trimmed(text_));
  return kResultOk;
}

tresult TextString::toLowercase() {
  for (char16_t& c : text_) c = lowerChar(c);
  return kResultOk;
}

// Works from left to right without overlap and does not search inserted text again: replacing "aa"
// by "b" in "aaa" gives "ba" and answers 1. An empty search text answers 0, as it would match
// everywhere without advancing.
int32_t TextString::replace(const IString& search, const IString& replacement, int32_t flags) {
  std::u16string needle(viewOf(search)), with(viewOf(replacement));
  if (needle.empty() || needle.size() > text_.size()) return 0;
  const bool fold = flags & kStringIgnoreCase;
  std::u16string result;
  int32_t replaced = 0;
  size_t pos = 0;
  while (pos < text_.size()) {
    bool match = pos + needle.size() <= text_.size();
    for (size_t k = 0; match && k < needle.size(); ++k) {
      char16_t x = text_[pos + k], y = needle[k];
      if (fold) x = lowerChar(x), y = lowerChar(y);
      match = x == y;
    }
    if (match) {
      result += with;
      pos += needle.size();
      ++replaced;
    } else {
      result.push_back(text_[pos++]);
    }
  }
  if (replaced) text_ = std::move(result);
  return replaced;
}

tresult TextString::normalize(int32_t option) {
  if (option != kNormalizeCompose) return kNotImplemented;
  std::u16string result;
  result.reserve(text_.size());
  for (char16_t c : text_) {
    // A combining mark is joined with the last character already written: 'e' then U+0301 becomes
    // U+00E9. A mark at the start of the text, or one with no table entry for that base, is copied
    // as it stands.
    if (c >= 0x300 && c <= 0x36F && !result.empty()) {
      bool done = false;
      for (const Composition& k : kCompositions)
        if (k.base == result.back() && k.mark == c) {
          result.back() = k.composed;
          done = true;
          break;
        }
      if (done) continue;
    }
    result.push_back(c);
  }
  text_ = std::move(result);
  return kResultOk;
}

tresult TextString::getFloat(double& value) const {
  std::string s;
  if (!asciiOf(trimmed(text_), s)) return kResultFalse;
  return Core::readNumber(s, value) ? kResultOk : kResultFalse;
}

tresult TextString::getInt(int64_t& value) const {
  std::string s;
  if (!asciiOf(trimmed(text_), s)) return kResultFalse;
  return parseDecimal(s, value) ? kResultOk : kResultFalse;
}

tresult TextString::getHex(int64_t& value) const {
  std::string s;
  if (!asciiOf(trimmed(text_), s)) return kResultFalse;
  std::string_view v = s;
  // from_chars does not accept a "0x" prefix in base 16, so it is cut off here. Requiring more
  // than two characters leaves a lone "0x" whole, and it then fails at the 'x'.
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
  // Sixteen hex digits are exactly 64 bits, so the conversion cannot overflow. The bits are then
  // taken as signed: "FFFFFFFFFFFFFFFF" gives -1.
  if (v.empty() || v.size() > 16) return kResultFalse;
  uint64_t u = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), u, 16);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return kResultFalse;
  value = static_cast<int64_t>(u);
  return kResultOk;
}

// Walks pattern and text together and answers how many values were stored, stopping at the first
// mismatch with the earlier values kept. "%i(1)x%i(2)" on "640x480" reads 640 up to the 'x',
// matches the 'x', reads 480 and answers 2. "%(n)" accepts any piece and lets ParseVariantString
// choose its kind.
int32_t TextString::scanFormat(const char16_t* format, VariantValue* values, int32_t count) const {
  if (!format || !values) return 0;
  std::u16string_view f(format), t(text_);
  size_t fi = 0, ti = 0;
  int32_t read = 0;
  while (fi < f.size()) {
    if (f[fi] == u'%') {
      // "%(n)" or "%i(n)"
      size_t k = fi + 1;
      bool integer = false;
      if (k < f.size() && f[k] == u'i') integer = true, ++k;
      if (k < f.size() && f[k] == u'(') {
        size_t close = f.find(u')', k);
        if (close != std::u16string_view::npos) {
          int32_t n = 0;
          bool ok = close > k + 1;
          for (size_t d = k + 1; d < close && ok; ++d) {
            // Testing n before it grows keeps it far from overflow. A number such as 12345 is
            // refused at its fifth digit, and the '%' is then compared as a literal.
            ok = f[d] >= u'0' && f[d] <= u'9' && n < 1000;
            n = n * 10 + (f[d] - u'0');
          }
          if (ok) {
            // Moved on before the text is read, so f[fi] is now the pattern character that ends a
            // "%(n)" piece; at the pattern's end the piece takes the rest of the text.
            fi = close + 1;
            size_t start = ti;
            if (integer) {
              if (ti < t.size() && (t[ti] == u'-' || t[ti] == u'+')) ++ti;
              size_t digits = ti;
              while (ti < t.size() && t[ti] >= u'0' && t[ti] <= u'9') ++ti;
              // A sign with no digit after it ends the scan, as does an empty piece in the other
              // branch.
              if (ti == digits) return read;
            } else {
              // Up to the next literal character of the pattern.
              char16_t stop = fi < f.size() ? f[fi] : 0;
              while (ti < t.size() && (stop == 0 || t[ti] != stop)) ++ti;
              if (ti == start) return read;
            }
            // The characters have been consumed, so the scan carries on behind them, but nothing
            // is stored or counted.
            if (n < 1 || n > count) continue;  // value not wanted
            VariantValue& v = values[n - 1];
            std::u16string piece(t.substr(start, ti - start));
            if (integer) {
              std::string s;
              int64_t iv = 0;
              asciiOf(piece, s);
              // Digits beyond 64 bits end the scan here, before the variant is cleared, so it
              // keeps its former value.
              if (!parseDecimal(s, iv)) return read;
              VariantValueClear(v);
              v.type = VariantValue::kInt;
              v.intValue = iv;
            } else {
              ParseVariantString(v, piece.c_str(), static_cast<int32_t>(piece.size()));
            }
            ++read;
            continue;
          }
        }
      }
    }
    // A '%' that starts no valid placeholder also arrives here and must match a '%' in the text.
    if (ti >= t.size() || t[ti] != f[fi]) return read;
    ++ti, ++fi;
  }
  return read;
}

tresult TextString::appendInt64(int64_t value, int32_t minDigits) {
  char buf[64];
  if (minDigits > 40) minDigits = 40;
  // The printf width includes the sign, so a negative value gets one place more: -5 with minDigits
  // 3 gives "-005". The cap of 40 keeps the result inside buf.
  if (minDigits > 0)
    std::snprintf(buf, sizeof buf, "%0*" PRId64, minDigits + (value < 0 ? 1 : 0), value);
  else
    std::snprintf(buf, sizeof buf, "%" PRId64, value);
  appendAscii(text_, buf);
  return kResultOk;
}

tresult TextString::appendHex(int64_t value, int32_t digits) {
  char buf[64];
  if (digits > 40) digits = 40;
  // A negative value is written as its 64-bit pattern, so -1 gives sixteen F's; 255 with digits 4
  // gives "00FF".
  std::snprintf(buf, sizeof buf, "%0*" PRIX64, digits > 0 ? digits : 1, static_cast<uint64_t>(value));
  appendAscii(text_, buf);
  return kResultOk;
}

tresult TextString::appendFloat(double value, int32_t decimals) {
  if (decimals < 0) {
    appendAscii(text_, shortestFloat(value).c_str());
    return kResultOk;
  }
  // The largest double has 309 digits before the point; with sign, point and at most 60 decimals
  // that is 371 characters, plus the terminator.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals, 60), value);
  appendAscii(text_, buf);
  return kResultOk;
}

// Replaces "%(n)" and "%(n:d)" by argument n, counted from 1, with d decimals. With the integer 7
// and the float 2.5, "%(1)/%(2:2)" gives "7/2.50". The result is built in out and appended at the
// end, so an argument that refers to this same text is read in its old state.
tresult TextString::appendFormat(const char16_t* format, const VariantValue* args, int32_t count) {
  if (!format) return kResultOk;
  std::u16string_view f(format);
  std::u16string out;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] == u'%' && i + 1 < f.size() && f[i + 1] == u'(') {
      size_t close = f.find(u')', i + 2);
      if (close != std::u16string_view::npos) {
        int32_t n = 0, decimals = -1;
        bool ok = true, seenDigit = false, seenColon = false, seenDecimal = false;
        for (size_t d = i + 2; d < close && ok; ++d) {
          char16_t c = f[d];
          if (c == u':' && !seenColon && seenDigit) {
            seenColon = true;
            // -1 means no precision was given; starting from 0 lets the digits after the colon add
            // up.
            decimals = 0;
          } else if (c >= u'0' && c <= u'9') {
            if (seenColon) {
              decimals = std::min(decimals * 10 + (c - u'0'), 60);
              seenDecimal = true;
            } else {
              // The cap keeps a long run of digits from overflowing n.
              n = std::min(n * 10 + (c - u'0'), 1000);
              seenDigit = true;
            }
          } else {
            ok = false;
          }
        }
        // An incomplete form such as "%(1:)" or an argument number out of range fails here, and
        // the placeholder is copied to the output as written.
        ok = ok && seenDigit && (!seenColon || seenDecimal) && args && n >= 1 && n <= count;
        if (ok) {
          const VariantValue& v = args[n - 1];
          // Lives on the stack, so no counted reference to it may be handed out: a final release
          // would delete it.
          TextString piece;
          switch (v.kind()) {
            case VariantValue::kInt:
              // An integer with a precision is printed as a float: 3 with ":2" gives "3.00".
              if (decimals >= 0)
                piece.appendFloat(static_cast<double>(v.intValue), decimals);
              else
                piece.appendInt64(v.intValue, -1);
              break;
            case VariantValue::kFloat:
              piece.appendFloat(v.floatValue, decimals);
              break;
            case VariantValue::kString:
              if (v.text) piece.append(*v.text);
              break;
            case VariantValue::kObject:
              appendAscii(piece.text_, "[OBJECT]");
              break;
            // An empty variant adds nothing, yet its placeholder is still consumed.
            default:
              break;
          }
          out += piece.text_;
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(f[i++]);
  }
  text_ += out;
  return kResultOk;
}
