/*
 * Gathers output in one fixed buffer, which goes to the stream when more text arrives at a full
 * buffer or when flush is called. Text may therefore still be waiting after a successful write,
 * and only a final flush shows that it arrived.
 */
#include "simulator/core/json/textwriter.h"

#include <cstring>

namespace Core::Text {

TextWriter::TextWriter(Core::IO::Stream& stream, bool compact) noexcept : stream(stream), compact(compact) {}

bool TextWriter::writeLong(const char* text, int count) noexcept {
  if (failed) return false;
  while (count > 0) {
    if (used == kBufferSize && !flush()) return false;
    const int n = count < kBufferSize - used ? count : kBufferSize - used;
    std::memcpy(buffer + used, text, std::size_t(n));
    used += n;
    text += n;
    count -= n;
  }
  return true;
}

bool TextWriter::writeText(const char* text, bool newline) noexcept {
  if (text && !writeChars(text, int(std::strlen(text)))) return false;
  return newline ? writeNewline() : !failed;
}

bool TextWriter::writeIndent() noexcept {
  if (compact) return !failed;
  static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  // Tabs go out in pieces of at most 16: level 20 writes 16, then 4.
  for (int n = level; n > 0; n -= 16)
    if (!writeChars(tabs, n < 16 ? n : 16)) return false;
  return !failed;
}

bool TextWriter::writeNewline() noexcept { return compact ? !failed : writeChars("\r\n", 2); }

bool TextWriter::flush() noexcept {
  if (failed) return false;
  if (used > 0) {
    const int written = stream.write(buffer, used);
    // A short write is final: the rest is dropped, not retried.
    if (written != used) {
      failed = true;
      used = 0;
      return false;
    }
    used = 0;
  }
  return true;
}

}  // namespace Core::Text
