/*
 * Turns attribute text into doubles, 32-bit integers, flag bits and type codes, and flags and
 * codes back into words. The two number readers report failure through their result and leave the
 * caller's variable alone, so a default set beforehand survives unreadable text; the word readers
 * answer 0 instead. The same tables serve reading and writing, which keeps each word paired with
 * its bit or code.
 */
#include "remote/model/modelwords.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

const ModelWords::FlagWord ModelWords::kParamFlagNames[8] = {
    {"bipolar", 0x01}, {"storable", 0x02}, {"private", 0x04}, {"linkable", 0x08},
    {"mutable", 0x10}, {"readonly", 0x20}, {"user1", 0x40},   {"user2", 0x80},
};

const ModelWords::FlagWord ModelWords::kTemplateFlagNames[3] = {
    {"public", 0x1},
    {"mutable", 0x2},
    {"private-params", 0x4},
};

// The position in this table is the code. ParamElement::readAttributes tests code 1 ("int") by
// number, so the order must not change.
const char* const ModelWords::kParamTypeNames[kParamTypeCount] = {"toggle", "int",   "list", "float",
                                                                  "string", "alias", "color"};

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

size_t skipBlanks(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

}  // namespace

bool ModelWords::parseModelNumber(const std::string& text, double& value) {
  if (!text.empty() && text[0] == '#') {
    // The hexadecimal form always counts: digits or not.
    const char* begin = text.c_str() + 1;
    char* end = nullptr;
    errno = 0;
    unsigned long long bits = std::strtoull(begin, &end, 16);
    // The cast through int64_t makes the top bit a sign: "#10" gives 16.0 and "#FFFFFFFFFFFFFFFF"
    // gives -1.0.
    value = end == begin ? 0.0 : static_cast<double>(static_cast<int64_t>(bits));
    return true;
  }
  // from_chars does not skip white space itself. A '#' counts only as the very first character, so
  // " #10" arrives here and is refused as a decimal number.
  size_t i = skipBlanks(text);
  // from_chars takes a '-' but no '+': one '+' is skipped here, and a sign
  // may not follow it.
  if (i < text.size() && text[i] == '+') {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
  }
  if (i >= text.size()) return false;
  double read = 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, read, std::chars_format::general);
  // A number too large for a double, NaN or infinity never becomes a bound.
  if (error != std::errc() || end == first || !std::isfinite(read)) return false;
  value = read;
  return true;
}

int32_t ModelWords::toInt32(double value) {
  // NaN fails both comparisons below and would reach the cast. Converting a double outside the
  // int32 range is undefined, hence the clamping first: 3e9 gives 2147483647, -2.9 gives -2.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool ModelWords::parseModelInteger(const std::string& text, int32_t& value) {
  size_t i = skipBlanks(text);
  const char* first = text.c_str() + i;
  char* end = nullptr;
  errno = 0;
  long long read = std::strtoll(first, &end, 10);
  if (end == first) return false;
  // Only the low 32 bits are kept: 4294967297 is stored as 1, 4294967295 as -1.
  value = static_cast<int32_t>(static_cast<int64_t>(read));
  return true;
}

int32_t ModelWords::parseFlagWords(const std::string& text, const FlagWord* table, int32_t count) {
  int32_t bits = 0;
  if (text.empty()) return 0;
  // Order and separators play no part: "storable bipolar" gives 0x02 | 0x01 = 0x03.
  for (int32_t i = 0; i < count; ++i)
    if (text.find(table[i].word) != std::string::npos) bits |= table[i].bit;
  return bits;
}

std::string ModelWords::formatFlagWords(int32_t bits, const FlagWord* table, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    // Bits without a row leave no trace in the text, for example ParamElement::kHasTag (0x100).
    if (!(bits & table[i].bit)) continue;
    if (!text.empty()) text += ' ';
    text += table[i].word;
  }
  return capped(text, 127);
}

int32_t ModelWords::parseParamType(const std::string& text) {
  for (int32_t code = 0; code < kParamTypeCount; ++code)
    if (text == kParamTypeNames[code]) return code;
  return 0;
}

const char* ModelWords::paramTypeWord(int32_t code) {
  return code >= 0 && code < kParamTypeCount ? kParamTypeNames[code] : kParamTypeNames[0];
}

std::string ModelWords::capped(const std::string& text, size_t capacity) {
  if (text.size() <= capacity) return text;
  // text[n] is the first byte dropped; if it continues a character, that character began before
  // the cut. With capacity 3 and the bytes 'a', 'b', 0xC3, 0xA9, n goes from 3 to 2 and "ab"
  // remains.
  size_t n = capacity;
  // Back off over continuation bytes so no character is cut in half.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}
