#pragma once
// The console: where a program without a window shows what it reports. Each
// event becomes one UTF-8 line on standard output (flushed at once, so a
// reader of a pipe sees it while the program runs). The latest lines are
// kept for tests. Lines may come from any thread; each is written whole.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/kernel/logevent.h"

class Console {
 public:
  /// The process's console (never destroyed).
  static Console& instance();

  /// Writes the event's message as one line (line breaks in it are kept).
  void reportEvent(const LogEvent& event);
  /// Writes an 8-bit (UTF-8) text as one line.
  void writeLine(const std::string& text);

  /// A copy of the last lines written (at most kKeptLines, oldest first),
  /// for tests.
  std::vector<std::string> recentLines() const;
  void clearRecent();
  static constexpr size_t kKeptLines = 64;

  /// True: lines also go to standard output (the default). Tests that only
  /// look at recentLines() may switch it off.
  void setEcho(bool on) { echo_ = on; }

 private:
  Console() = default;
  mutable std::mutex mutex_;
  std::vector<std::string> recent_;
  bool echo_ = true;
};
