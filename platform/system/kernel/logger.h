#pragma once
// The system logger: keeps the latest reports of the program and shows each
// on the console.

#include <vector>

#include "platform/system/kernel/logevent.h"

class Logger {
 public:
  /// The process's logger (never destroyed).
  static Logger& instance();

  /// Keeps a copy of event (the oldest goes beyond kKeptEvents) and writes
  /// it to the console.
  void reportEvent(const LogEvent& event);
  /// The kept events, oldest first.
  const std::vector<LogEvent>& recentEvents() const { return recent_; }
  void clearRecent() { recent_.clear(); }
  static constexpr size_t kKeptEvents = 64;

 private:
  Logger() = default;
  std::vector<LogEvent> recent_;
};
