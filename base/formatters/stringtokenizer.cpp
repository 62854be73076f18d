/*
 * Cuts a private copy of the text into pieces in place: cursor moves forward through it, and
 * nextToken ends each piece with a NUL.
 */
#include "base/formatters/stringtokenizer.h"

#include <cstring>
#include <new>

namespace Core {

StringTokenizer::StringTokenizer(const char* text, const char* delimiters) noexcept
    : delimiters(delimiters ? delimiters : "") {
  inlineCopy[0] = 0;
  // Set before the early return and the allocation, so null text or a failed allocation leaves an
  // empty text.
  cursor = inlineCopy;
  if (!text) return;
  size_t n = std::strlen(text);
  if (n < static_cast<size_t>(kInlineCapacity)) {
    std::memcpy(inlineCopy, text, n + 1);
    return;
  }
  heapCopy = new (std::nothrow) char[n + 1];
  if (heapCopy) {
    std::memcpy(heapCopy, text, n + 1);
    cursor = heapCopy;
  }
}

StringTokenizer::~StringTokenizer() { delete[] heapCopy; }

bool StringTokenizer::isDelimiter(char c) const noexcept { return c != 0 && std::strchr(delimiters, c) != nullptr; }

const char* StringTokenizer::nextToken() noexcept {
  while (*cursor && isDelimiter(*cursor)) cursor++;
  if (!*cursor) return nullptr;
  char* token = cursor;
  while (*cursor && !isDelimiter(*cursor)) cursor++;
  // At the end of the text the cursor stays on the final NUL, so later calls answer null.
  if (*cursor) *cursor++ = 0;
  return token;
}

}  // namespace Core
