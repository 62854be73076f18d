/*
 * Converts a 32-bit colour word to hex digits and back, lowest byte first, so the word 0x80FF0000
 * is "#0000FF80"; neither direction keeps state, and the parser reads both lengths the writer
 * produces.
 */
#include "platform/gui/colortext.h"

#include <cstdio>

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int32_t ColorToText(uint32_t color, char* buffer, int32_t size, int32_t flags) {
  if (!buffer || size <= 0) return 0;
  const unsigned r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF, a = color >> 24;
  char text[16];
  if ((flags & kColorTextShort) && a == 0xFF)
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  else
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", r, g, b, a);
  int32_t n = 0;
  // Stopping at size - 1 leaves room for the terminator: with size 4, "#FF8000" becomes "#FF" and
  // 3 is returned.
  for (; text[n] && n < size - 1; ++n) buffer[n] = text[n];
  buffer[n] = 0;
  return n;
}

bool ColorFromText(uint32_t& out, const char* text) {
  if (!text) return false;
  constexpr int kLimit = 255;
  int i = 0;
  while (i < kLimit && isBlank(text[i])) ++i;
  if (text[i] != '#') return false;
  ++i;
  // Alpha starts opaque, so "#0000FF" fills three entries and gives 0xFFFF0000.
  uint32_t bytes[4] = {0, 0, 0, 0xFF};
  int count = 0;
  while (count < 4 && i + 1 < kLimit) {
    int hi = hexDigit(text[i]);
    // A non-digit where a pair would start ends the digits; the checks below judge the rest.
    if (hi < 0) break;
    int lo = hexDigit(text[i + 1]);
    if (lo < 0) return false;  // an odd number of digits
    bytes[count++] = static_cast<uint32_t>(hi * 16 + lo);
    i += 2;
  }
  if (count != 3 && count != 4) return false;
  while (i < kLimit && isBlank(text[i])) ++i;
  if (text[i] != 0) return false;
  out = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
  return true;
}
