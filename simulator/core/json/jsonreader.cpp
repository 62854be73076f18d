/*
 * Turns JSON text into handler events by recursive descent with one byte of lookahead, held in
 * current. Values are chosen by their first byte, and containers call back into the value parser
 * for their contents. Member names and string texts are stacked in one shared arena and travel as
 * offsets; each user notes a mark and cuts the arena back to it when done. The first false, from
 * the grammar or from the handler, unwinds the whole parse.
 */
#include "simulator/core/json/jsonreader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/formatters/readnumber.h"
#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/json/jsonerrorhandler.h"

namespace Core::Text::Json {

Reader::Reader(Core::IO::Stream& stream, Core::AttributeHandler& handler, ErrorHandler* errorHandler) noexcept
    : stream(stream), handler(handler), errorHandler(errorHandler) {}

// Adds the finished block to consumed before clearing count, so consumed + position stays the
// input offset of current. At the end, or on a read error, current is 0, which stops the scanning
// loops; ended tells that 0 from a NUL byte in the input.
void Reader::refill() {
  consumed += count;
  count = 0;
  position = 0;
  current = 0;
  if (ended) return;
  const int n = stream.read(buffer, kBufferSize);
  if (n <= 0) {
    ended = true;
    return;
  }
  count = n;
  current = buffer[0];
}

// Harmless at the end of input: refill puts position back to 0, so the reported offset does not
// move.
void Reader::advance() {
  if (++position < count)
    current = buffer[position];
  else
    refill();
}

void Reader::skipWhitespace() {
  while (current == ' ' || current == '\t' || current == '\n' || current == '\r') advance();
}

// Stops on the first byte that differs and does not look at what follows the word: "truex" is
// refused by the enclosing container, which finds neither a comma nor its closing bracket.
bool Reader::expectLiteral(const char* text) {
  for (; *text; ++text) {
    if (current != static_cast<unsigned char>(*text)) return false;
    advance();
  }
  return true;
}

bool Reader::parseDocument() {
  // Loads the first block; until then current is only the initial 0.
  refill();
  skipWhitespace();
  bool ok = false;
  // A failed object is a failed document: it is not parsed again as an
  // array from wherever the object stopped.
  if (current == '{')
    ok = parseObject(kNoName, 0);
  else if (current == '[')
    ok = parseArray(kNoName, 0);
  // For "[1 2]" this is 3, the offset of the "2" found where a comma or bracket was due.
  if (!ok && errorHandler) errorHandler->onError(consumed + position);
  return ok;
}

bool Reader::parseValue(std::size_t name, int depth) {
  skipWhitespace();
  switch (current) {
    case '"': {
      // The text goes on top of any pending member name, so cutting back to the mark frees the
      // text and keeps the name.
      const std::size_t mark = arena.size();
      std::size_t text = 0;
      if (!parseString(text)) return false;
      const bool ok = handler.stringValue(nameAt(name), arena.at(text), 0);
      arena.truncate(mark);
      return ok;
    }
    case '[':
      return parseArray(name, depth);
    case '{':
      return parseObject(name, depth);
    case 't':
      return expectLiteral("true") && handler.boolValue(nameAt(name), true, 0);
    case 'f':
      return expectLiteral("false") && handler.boolValue(nameAt(name), false, 0);
    case 'n':
      return expectLiteral("null") && handler.nullValue(nameAt(name), 0);
    default:
      // Takes any other byte, the end of input included; parseNumber refuses it for want of a
      // digit.
      return parseNumber(name);
  }
}

bool Reader::parseObject(std::size_t name, int depth) {
  // The outermost container has depth 0, so 256 may be open at once. This also bounds the
  // recursion.
  if (depth >= kMaxDepth) return false;
  skipWhitespace();
  if (current != '{') return false;
  advance();
  if (!handler.beginObject(nameAt(name), 0)) return false;
  skipWhitespace();
  if (current != '}') {
    for (;;) {
      const std::size_t mark = arena.size();
      std::size_t member = 0;
      // A name must follow each comma, so a trailing one as in {"a":1,} fails here.
      if (!parseString(member)) return false;
      skipWhitespace();
      if (current != ':') return false;
      advance();
      if (!parseValue(member, depth + 1)) return false;
      // Only now may the member name go: a nested container needs it again for its end event.
      arena.truncate(mark);
      skipWhitespace();
      if (current != ',') break;
      advance();
    }
    if (current != '}') return false;
  }
  advance();
  return handler.endObject(nameAt(name), 0);
}

bool Reader::parseArray(std::size_t name, int depth) {
  if (depth >= kMaxDepth) return false;
  skipWhitespace();
  if (current != '[') return false;
  advance();
  if (!handler.beginArray(nameAt(name), 0)) return false;
  skipWhitespace();
  // Only "]" makes an empty array: a first item that fails is an error,
  // not an empty array.
  if (current != ']') {
    for (;;) {
      if (!parseValue(kNoName, depth + 1)) return false;
      skipWhitespace();
      if (current != ',') break;
      advance();
    }
    if (current != ']') return false;
  }
  advance();
  return handler.endArray(nameAt(name), 0);
}

namespace {

constexpr unsigned kReplacement = 0xFFFD;  // stands for what a text cannot hold

int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Callers keep surrogates and 0 out. U+00E9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give
// C3 A9.
bool Reader::appendUtf8(unsigned codePoint) {
  char bytes[4];
  int n;
  if (codePoint < 0x80) {
    bytes[0] = char(codePoint);
    n = 1;
  } else if (codePoint < 0x800) {
    bytes[0] = char(0xC0 | (codePoint >> 6));
    bytes[1] = char(0x80 | (codePoint & 0x3F));
    n = 2;
  } else if (codePoint < 0x10000) {
    bytes[0] = char(0xE0 | (codePoint >> 12));
    bytes[1] = char(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = char(0x80 | (codePoint & 0x3F));
    n = 3;
  } else {
    bytes[0] = char(0xF0 | (codePoint >> 18));
    bytes[1] = char(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[2] = char(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[3] = char(0x80 | (codePoint & 0x3F));
    n = 4;
  }
  return arena.append(bytes, std::size_t(n), kMaxTextLength);
}

// The four hex digits after "\u" (current is the "u"); leaves current on
// the byte after them.
bool Reader::readHex4(unsigned& unit) {
  unit = 0;
  for (int i = 0; i < 4; ++i) {
    // Steps first, since current is still the "u" or the digit before. "00e9" builds up 0, 0, 14,
    // 233.
    advance();
    const int digit = ended ? -1 : hexValue(current);
    if (digit < 0) return false;
    unit = unit * 16 + unsigned(digit);
  }
  advance();
  return true;
}

// On success text is the arena offset of the NUL-terminated string and current is the byte after
// the closing quote.
bool Reader::parseString(std::size_t& text) {
  skipWhitespace();
  if (current != '"') return false;
  advance();
  text = arena.size();
  // A high surrogate read from "\uXXXX", waiting for its low half in the
  // escape right after it.
  unsigned pendingHigh = 0;
  for (;;) {
    if (ended) return false;
    // Anything but another escape leaves the high half without a partner; its replacement must go
    // in before the run that follows is copied.
    if (pendingHigh && current != '\\') {
      if (!appendUtf8(kReplacement)) return false;
      pendingHigh = 0;
    }
    // Copy the plain run up to the next quote, backslash or NUL at once.
    // Raw control bytes are taken as they are: files of earlier versions
    // hold them.
    int p = position;
    while (p < count && buffer[p] != '"' && buffer[p] != '\\' && buffer[p] != 0) ++p;
    if (p > position &&
        !arena.append(reinterpret_cast<const char*>(buffer + position), std::size_t(p - position), kMaxTextLength))
      return false;
    // The run reached the end of the block and is already copied. Standing on the last byte makes
    // advance load the next block, and the text goes on there.
    if (p == count) {
      position = count - 1;
      advance();
      continue;
    }
    position = p;
    current = buffer[p];
    if (current == '"') {
      advance();
      return arena.append('\0', kMaxTextLength + 1);
    }
    if (current == 0) return false;
    advance();  // past the backslash
    if (current == 'u') {
      unsigned unit = 0;
      if (!readHex4(unit)) return false;
      if (pendingHigh) {
        if (isLowSurrogate(unit)) {
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          const unsigned codePoint = 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00);
          pendingHigh = 0;
          if (!appendUtf8(codePoint)) return false;
          continue;
        }
        // The waiting high half is broken, but the new unit still counts: it is handled below and
        // may itself be a high half.
        pendingHigh = 0;
        if (!appendUtf8(kReplacement)) return false;
      }
      if (isHighSurrogate(unit)) {
        pendingHigh = unit;
        continue;
      }
      // A lone low surrogate has no character; NUL would end the text.
      if (!appendUtf8(isLowSurrogate(unit) || unit == 0 ? kReplacement : unit)) return false;
      continue;
    }
    if (pendingHigh) {
      if (!appendUtf8(kReplacement)) return false;
      pendingHigh = 0;
    }
    char c = 0;
    switch (current) {
      case 0:
        return false;
      case '"':
        c = '"';
        break;
      case '\'':
        c = '\'';
        break;
      case '/':
        c = '/';
        break;
      case '\\':
        c = '\\';
        break;
      case 'b':
        c = '\b';
        break;
      case 'f':
        c = '\f';
        break;
      case 'n':
        c = '\n';
        break;
      case 'r':
        c = '\r';
        break;
      case 't':
        c = '\t';
        break;
      default:
        break;  // dropped together with the backslash
    }
    // A c still 0 marks an unknown escape, so "a\qb" becomes "ab".
    if (c && !arena.append(c, kMaxTextLength)) return false;
    advance();
  }
}

bool Reader::parseNumber(std::size_t name) {
  skipWhitespace();
  // The spare 8 bytes take what is added without a length check: 1024 digits, then ".", "0", "e"
  // and a sign, come to 1028.
  char text[kMaxNumberLength + 8];
  int length = 0;
  bool negative = false;
  if (current == '-') {
    negative = true;
    text[length++] = '-';
    advance();
  }
  uint64_t magnitude = 0;
  bool overflow = false;
  int digits = 0;
  while (current >= '0' && current <= '9') {
    if (length >= kMaxNumberLength) return false;
    const unsigned d = unsigned(current - '0');
    // Tests before multiplying, so magnitude cannot wrap: 18446744073709551615 still fits, the
    // same number ending in 6 does not. The digits are collected in text either way, for the
    // conversion to double.
    if (magnitude > (UINT64_MAX - d) / 10)
      overflow = true;
    else
      magnitude = magnitude * 10 + d;
    text[length++] = char(current);
    ++digits;
    advance();
  }
  if (digits == 0) return false;

  bool floating = false;
  skipWhitespace();
  if (current == '.') {
    floating = true;
    text[length++] = '.';
    advance();
    int fraction = 0;
    while (current >= '0' && current <= '9') {
      if (length >= kMaxNumberLength) return false;
      text[length++] = char(current);
      ++fraction;
      advance();
    }
    // "2." is completed to "2.0".
    if (fraction == 0) text[length++] = '0';
  }
  skipWhitespace();
  if (current == 'e' || current == 'E') {
    floating = true;
    advance();
    skipWhitespace();
    char sign = 0;
    if (current == '-') {
      sign = '-';
      advance();
    } else {
      skipWhitespace();
      if (current == '+') advance();
    }
    // Remembers the length before the "e", so that an exponent without digits can be cut off
    // again.
    const int mark = length;
    text[length++] = 'e';
    if (sign) text[length++] = sign;
    int exponentDigits = 0;
    while (current >= '0' && current <= '9') {
      if (length >= kMaxNumberLength) return false;
      text[length++] = char(current);
      ++exponentDigits;
      advance();
    }
    if (exponentDigits == 0) length = mark;  // "2e" is the double 2.0
  }

  if (!floating) {
    // The negative range reaches one further: 9223372036854775808 has no positive int64_t to
    // negate, so it is mapped to INT64_MIN directly. "-0" becomes the integer 0.
    if (!overflow && negative && magnitude <= uint64_t(INT64_MAX) + 1) {
      const int64_t value = magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(magnitude);
      return handler.intValue(nameAt(name), value, 0);
    }
    if (!overflow && !negative && magnitude <= uint64_t(INT64_MAX))
      return handler.intValue(nameAt(name), int64_t(magnitude), 0);
    // Beyond 64 bits: the nearest double, rather than losing the document.
  }

  double value = 0;
  const auto r = std::from_chars(text, text + length, value);
  // from_chars reports too large and too small with the same code and leaves value unset, so a
  // second conversion has to tell them apart.
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range fails; below it (underflow) is 0 or the
    // nearest subnormal.
    if (Core::readNumberPrefix(std::string_view(text, size_t(length)), value) != size_t(length) ||
        !std::isfinite(value))
      return false;
  } else if (r.ec != std::errc() || r.ptr != text + length) {
    return false;
  }
  return handler.doubleValue(nameAt(name), value, 0);
}

}  // namespace Core::Text::Json
