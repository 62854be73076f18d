/*
 * Converts between UTF-16 text and bytes in ASCII, UTF-8, UTF-16 of either byte order and
 * Shift-JIS. decode appends to the caller's string and leaves it unchanged when the input is
 * malformed, which it achieves by converting into a temporary first. encode fills a fixed buffer,
 * cuts the text at a whole character when space runs out, and ends it with a zero byte. Shift-JIS
 * takes a detour through UTF-16LE bytes and iconv in both directions.
 */
#include "platform/text/textcodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Shift-JIS goes through iconv; one descriptor per direction per call keeps
// this free of shared state.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  // iconv_open reports failure as -1 cast to the descriptor type, not as null.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts all of in; false on any invalid or incomplete input.
  bool convert(const char* in, size_t inSize, std::string& out) {
    // A starting size only: when the output does not fit, iconv stops with E2BIG and the loop goes
    // round again with the buffer emptied.
    std::vector<char> buffer(inSize * 4 + 16);
    char* inPtr = const_cast<char*>(in);
    size_t inLeft = inSize;
    while (true) {
      char* outPtr = buffer.data();
      size_t outLeft = buffer.size();
      // With no input left, as for an empty text, the null pointer asks iconv to reset its state
      // and write any closing sequence.
      size_t r = iconv(cd_, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
      // Comes before the result is checked, because a call that ends in E2BIG has already produced
      // output that the next pass overwrites.
      out.append(buffer.data(), buffer.size() - outLeft);
      if (r != static_cast<size_t>(-1)) {
        if (inLeft == 0) return true;
        continue;
      }
      if (errno != E2BIG) return false;
    }
  }

 private:
  iconv_t cd_;
};

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends as it goes, so a failure leaves the part decoded so far in out; decode passes a
// temporary for that reason.
bool decodeUtf8(std::string_view s, std::u16string& out) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      return false;
    }
    // i + extra is the index of the character's last byte, so a sequence cut off at the end of the
    // input is refused before it is read.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond Unicode.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the minimum of 0x80 for two bytes.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // Splits the 20 bits left into two halves: U+1F600 becomes 0xF600, then D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
}

bool decodeUtf16(std::string_view s, bool bigEndian, std::u16string& out) {
  if (s.size() % 2) return false;
  std::u16string tmp;
  tmp.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    unsigned char a = static_cast<unsigned char>(s[i]);
    unsigned char b = static_cast<unsigned char>(s[i + 1]);
    tmp.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  // Checks the pairing before out is touched. A high surrogate takes its low one with it, so a low
  // one met at the top of the loop has no partner.
  for (size_t i = 0; i < tmp.size(); ++i) {
    if (isHigh(tmp[i])) {
      if (i + 1 >= tmp.size() || !isLow(tmp[i + 1])) return false;
      ++i;
    } else if (isLow(tmp[i])) {
      return false;
    }
  }
  out += tmp;
  return true;
}

}  // namespace

// An upper bound for each UTF-16 unit, not an exact size. A surrogate pair is two units and takes
// four bytes in UTF-16.
int32_t TextCodec::bytesPerChar(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::UTF8:
      return 4;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
    case TextEncoding::ShiftJIS:
      return 2;
    default:
      return 1;
  }
}

bool TextCodec::decode(TextEncoding encoding, std::string_view bytes, std::u16string& out) {
  switch (encoding) {
    case TextEncoding::ASCII:
      // Bytes from 0x80 up are kept as the character of the same number. The cast to unsigned char
      // stops sign extension, which could turn 0xE9 into 0xFFE9.
      for (char c : bytes) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
      return true;
    case TextEncoding::UTF8: {
      std::u16string tmp;
      if (!decodeUtf8(bytes, tmp)) return false;
      out += tmp;
      return true;
    }
    case TextEncoding::UTF16LE:
      return decodeUtf16(bytes, false, out);
    case TextEncoding::UTF16BE:
      return decodeUtf16(bytes, true, out);
    case TextEncoding::ShiftJIS: {
      // Naming the byte order fixes how the result is read below and keeps iconv from adding a
      // byte order mark.
      Iconv cv("UTF-16LE", "SHIFT_JIS");
      std::string converted;
      if (!cv.ok() || !cv.convert(bytes.data(), bytes.size(), converted)) return false;
      return decodeUtf16(converted, false, out);
    }
  }
  return false;
}

// Returns the number of bytes written without the final zero, or -1 for an unusable buffer, an
// unknown encoding or text that cannot be converted. Running out of space is no error: "aé€" as
// UTF-8 with size 4 gives the three bytes of "aé" and returns 3.
int32_t TextCodec::encode(TextEncoding encoding, std::u16string_view text, char* buffer, int32_t size) {
  if (!buffer || size < 1) return -1;
  buffer[0] = 0;
  // One byte is held back for the final zero.
  const int32_t limit = size - 1;
  int32_t n = 0;
  // Copies all of a character's bytes or none, so a cut never leaves part of one behind.
  auto put = [&](const char* bytes, int32_t count) {
    if (n + count > limit) return false;
    std::memcpy(buffer + n, bytes, count);
    n += count;
    return true;
  };
  switch (encoding) {
    case TextEncoding::ASCII:
      for (char16_t c : text) {
        // Reverses decode up to 0xFF. Each unit above that becomes '?', so a surrogate pair gives
        // two.
        char b = c <= 0xFF ? static_cast<char>(c) : '?';
        if (!put(&b, 1)) break;
      }
      break;
    case TextEncoding::UTF8:
      for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (isHigh(text[i])) {
          if (i + 1 >= text.size() || !isLow(text[i + 1])) {
            // Clears what was written before the bad surrogate, so that a failed call leaves an
            // empty text.
            buffer[0] = 0;
            return -1;
          }
          cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
          ++i;
        } else if (isLow(text[i])) {
          buffer[0] = 0;
          return -1;
        }
        char b[4];
        int32_t len;
        if (cp < 0x80) {
          b[0] = static_cast<char>(cp);
          len = 1;
        } else if (cp < 0x800) {
          b[0] = static_cast<char>(0xC0 | (cp >> 6));
          b[1] = static_cast<char>(0x80 | (cp & 0x3F));
          len = 2;
        } else if (cp < 0x10000) {
          b[0] = static_cast<char>(0xE0 | (cp >> 12));
          b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          b[2] = static_cast<char>(0x80 | (cp & 0x3F));
          len = 3;
        } else {
          b[0] = static_cast<char>(0xF0 | (cp >> 18));
          b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
          b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          b[3] = static_cast<char>(0x80 | (cp & 0x3F));
          len = 4;
        }
        // Leaves the loop at the first character that does not fit; a shorter one after it is not
        // tried.
        if (!put(b, len)) break;
      }
      break;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE: {
      bool be = encoding == TextEncoding::UTF16BE;
      for (size_t i = 0; i < text.size(); ++i) {
        // Keep surrogate pairs together.
        int32_t units = isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
        // Space for both units is checked at once, so the put calls below cannot fail. An unpaired
        // surrogate is written as it is here, whereas UTF-8 refuses it.
        if (n + units * 2 > limit) break;
        for (int32_t u = 0; u < units; ++u) {
          char16_t c = text[i + u];
          char b[2] = {static_cast<char>(be ? c >> 8 : c & 0xFF), static_cast<char>(be ? c & 0xFF : c >> 8)};
          put(b, 2);
        }
        i += units - 1;
      }
      break;
    }
    case TextEncoding::ShiftJIS: {
      Iconv cv("SHIFT_JIS", "UTF-16LE");
      if (!cv.ok()) return -1;
      // Convert character by character so the cut never splits one.
      for (size_t i = 0; i < text.size(); ++i) {
        int32_t units = isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
        char in[4];
        for (int32_t u = 0; u < units; ++u) {
          in[u * 2] = static_cast<char>(text[i + u] & 0xFF);
          in[u * 2 + 1] = static_cast<char>(text[i + u] >> 8);
        }
        std::string out;
        // A character that iconv refuses fails the whole call; there is no '?' in its place as for
        // ASCII.
        if (!cv.convert(in, units * 2, out)) {
          buffer[0] = 0;
          return -1;
        }
        if (!put(out.data(), static_cast<int32_t>(out.size()))) break;
        i += units - 1;
      }
      break;
    }
    default:
      return -1;
  }
  // n is at most size - 1, so the zero always fits. It is a single byte for UTF-16 too.
  buffer[n] = 0;
  return n;
}
