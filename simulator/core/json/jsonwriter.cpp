#include "simulator/core/json/jsonwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Core::Text::Json {

Writer::Writer(Core::IO::Stream& stream, bool compact) noexcept : TextWriter(stream, compact) {}

bool Writer::pushKind(bool isObject) {
  if (!containers.push(isObject)) {
    failed = true;  // the document can no longer be written correctly
    return false;
  }
  return true;
}

// Separator and member prefix in front of every value and every begin.
// Answers whether a member prefix was written; an unnamed scalar gets the
// indentation alone, an unnamed container nothing (it indents its brace).
bool Writer::beginValue(const char* name, bool container) {
  if (first)
    first = false;
  else {
    writeChars(",", 1);
    writeNewline();
  }
  const bool inObject = containers.inObject();
  if (inObject) {
    writeIndent();
    writeChars("\"", 1);
    writeEscaped(name);
    writeChars("\": ", 3);
    return true;
  }
  if (!container) writeIndent();
  return false;
}

bool Writer::beginContainer(const char* name, char brace, bool isObject) {
  if (beginValue(name, true)) writeNewline();
  if (level > 0) writeIndent();
  writeChars(&brace, 1);
  writeNewline();
  ++level;
  first = true;
  return pushKind(isObject) && isOk();
}

bool Writer::endContainer(char brace) {
  containers.pop();
  if (level > 0) --level;
  writeNewline();
  writeIndent();
  first = false;
  return writeChars(&brace, 1);
}

bool Writer::beginObject(const char* name, int) { return beginContainer(name, '{', true); }

bool Writer::endObject(const char*, int) { return endContainer('}'); }

bool Writer::beginArray(const char* name, int) { return beginContainer(name, '[', false); }

bool Writer::endArray(const char*, int) { return endContainer(']'); }

bool Writer::writeEscaped(const char* text) {
  if (!text) return isOk();
  static const char kHex[] = "0123456789abcdef";
  const char* run = text;
  for (const char* p = text;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0) return writeChars(run, int(p - run));
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Control bytes are escaped: strict readers refuse them raw.
    char escape[6] = {'\\', 0, 0, 0, 0, 0};
    int length = 2;
    switch (c) {
      case '\b':
        escape[1] = 'b';
        break;
      case '\t':
        escape[1] = 't';
        break;
      case '\n':
        escape[1] = 'n';
        break;
      case '\f':
        escape[1] = 'f';
        break;
      case '\r':
        escape[1] = 'r';
        break;
      case '"':
      case '\\':
        escape[1] = char(c);
        break;
      default:
        escape[1] = 'u';
        escape[2] = '0';
        escape[3] = '0';
        escape[4] = kHex[c >> 4];
        escape[5] = kHex[c & 15];
        length = 6;
        break;
    }
    writeChars(run, int(p - run));
    writeChars(escape, length);
    run = p + 1;
  }
}

bool Writer::stringValue(const char* name, const char* text, int) {
  beginValue(name, false);
  writeChars("\"", 1);
  writeEscaped(text);
  return writeChars("\"", 1);
}

bool Writer::boolValue(const char* name, bool value, int) {
  beginValue(name, false);
  return value ? writeChars("true", 4) : writeChars("false", 5);
}

namespace {

// Writes the decimal digits of `value` (below 10^19) and answers their count.
int writeDigits(uint64_t value, char* out) {
  char reversed[20];
  int n = 0;
  do {
    reversed[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// "%.50g" of a finite, non-integral double whose binary exponent lets its
// fraction be scaled in 128 bits (every such value from about 1e-21 up),
// worked out exactly: the fraction m / 2^k is multiplied by powers of ten
// and the digits above the binary point are taken, as many at once as fit.
// Answers the length, or -1 for values it does not cover.
int formatSignificant50(double value, char* out) {
  constexpr int kDigits = 50;
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  const bool negative = bits >> 63;
  const int exponent = int((bits >> 52) & 0x7FF);
  if (exponent == 0 || exponent == 0x7FF) return -1;  // subnormal, infinite or NaN
  const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  const int k = 1075 - exponent;  // value = mantissa / 2^k
  if (k <= 0 || k > 124) return -1;
  using u128 = unsigned __int128;
  const u128 mask = (u128(1) << k) - 1;
  const uint64_t whole = k >= 64 ? 0 : mantissa >> k;
  u128 fraction = u128(mantissa) & mask;

  char digits[kDigits + 24];
  int count = 0;
  int point;  // decimal exponent of the first significant digit
  if (whole) {
    count = writeDigits(whole, digits);
    point = count - 1;
  } else {
    point = -1;
    for (;;) {  // leading zeros of the fraction are not significant
      fraction *= 10;
      const int d = int(fraction >> k);
      fraction &= mask;
      if (d) {
        digits[count++] = char('0' + d);
        break;
      }
      --point;
    }
  }
  // Digits per step: 10^step times a fraction below 2^k must fit 128 bits.
  static const uint64_t powers[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull};
  int step = int((128 - k) * 0.30102999566398120);
  step = step < 1 ? 1 : step > 18 ? 18 : step;
  while (count < kDigits) {
    const int n = kDigits - count < step ? kDigits - count : step;
    fraction *= powers[n];
    uint64_t chunk = uint64_t(fraction >> k);
    fraction &= mask;
    for (int i = n - 1; i >= 0; --i) {
      digits[count + i] = char('0' + chunk % 10);
      chunk /= 10;
    }
    count += n;
  }
  // Round the rest to nearest, ties to even, as printf does.
  const u128 half = u128(1) << (k - 1);
  if (fraction > half || (fraction == half && ((digits[kDigits - 1] - '0') & 1))) {
    int i = kDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0)
      ++digits[i];
    else {
      digits[0] = '1';
      ++point;
    }
  }
  int last = kDigits - 1;  // trailing zeros are dropped
  while (last > 0 && digits[last] == '0') --last;

  char* p = out;
  if (negative) *p++ = '-';
  if (point < -4) {
    *p++ = digits[0];
    if (last > 0) {
      *p++ = '.';
      for (int i = 1; i <= last; ++i) *p++ = digits[i];
    }
    *p++ = 'e';
    *p++ = '-';
    const int e = -point;
    if (e < 10) *p++ = '0';
    p += writeDigits(uint64_t(e), p);
  } else if (point < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = point + 1; i < 0; ++i) *p++ = '0';
    for (int i = 0; i <= last; ++i) *p++ = digits[i];
  } else {
    for (int i = 0; i <= point; ++i) *p++ = digits[i];
    if (last > point) {
      *p++ = '.';
      for (int i = point + 1; i <= last; ++i) *p++ = digits[i];
    }
  }
  *p = 0;
  return int(p - out);
}

}  // namespace

int Writer::formatDouble(double value, char (&out)[64]) noexcept {
  if (!std::isfinite(value)) {
    std::memcpy(out, "0.0", 4);
    return 3;
  }
  std::to_chars_result r;
  if (value == std::floor(value)) {
    // "%.1f" of an integral value fits the 63 characters a number may
    // take only below 1e60; larger ones take the exponent form.
    if (std::fabs(value) < 1e18 && !(value == 0 && std::signbit(value))) {
      char* p = out;
      int64_t whole = int64_t(value);
      if (whole < 0) {
        *p++ = '-';
        whole = -whole;
      }
      p += writeDigits(uint64_t(whole), p);
      std::memcpy(p, ".0", 3);
      return int(p + 2 - out);
    }
    if (std::fabs(value) < 1e60)
      r = std::to_chars(out, out + 63, value, std::chars_format::fixed, 1);
    else
      r = std::to_chars(out, out + 63, value, std::chars_format::general, 50);
  } else {
    const int n = formatSignificant50(value, out);
    if (n >= 0) return n;
    r = std::to_chars(out, out + 63, value, std::chars_format::general, 50);
  }
  if (r.ec != std::errc()) {
    std::memcpy(out, "0.0", 4);
    return 3;
  }
  *r.ptr = 0;
  return int(r.ptr - out);
}

bool Writer::doubleValue(const char* name, double value, int) {
  if (!std::isfinite(value) && !warnedNonFinite) {
    warnedNonFinite = true;  // once per document is enough to find it
    std::fprintf(stderr, "JSON writer: non-finite number of \"%s\" written as 0.0\n", name ? name : "");
  }
  beginValue(name, false);
  char text[64];
  const int n = formatDouble(value, text);
  return writeChars(text, n);
}

bool Writer::intValue(const char* name, int64_t value, int) {
  beginValue(name, false);
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return writeChars(text, int(r.ptr - text));
}

bool Writer::nullValue(const char* name, int) {
  beginValue(name, false);
  return writeChars("null", 4);
}

}  // namespace Core::Text::Json
