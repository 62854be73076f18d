/*
 * Converts events to UTF-8 lines, keeps the latest and echoes them to standard output. Keeping and
 * printing happen under one lock, so the kept lines and the printed ones have the same order even
 * with several threads.
 */
#include "platform/system/kernel/console.h"

#include <cstdio>

#include "platform/text/textcodec.h"

namespace {

std::string toUtf8(const std::u16string& text) {
  // One UTF-16 unit needs at most 3 bytes, and a surrogate pair 4 for its two units; the extra
  // byte keeps the buffer non-empty for an empty text.
  std::string out(text.size() * 3 + 1, '\0');
  int32_t n = TextCodec::encode(TextEncoding::UTF8, text, out.data(), static_cast<int32_t>(out.size()));
  if (n < 0) {
    // An unpaired surrogate cannot be written as UTF-8; say so rather than
    // drop the line.
    return "(text not printable)";
  }
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

Console& Console::instance() {
  static Console* console = new Console;
  return *console;
}

void Console::reportEvent(const LogEvent& event) { writeLine(toUtf8(event.message)); }

std::vector<std::string> Console::recentLines() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return recent_;
}

void Console::clearRecent() {
  std::lock_guard<std::mutex> hold(mutex_);
  recent_.clear();
}

void Console::writeLine(const std::string& text) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (recent_.size() >= kKeptLines) recent_.erase(recent_.begin());
  recent_.push_back(text);
  if (!echo_) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
