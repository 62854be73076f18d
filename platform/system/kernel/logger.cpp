/*
 * Stores each event before showing it, trimming first so that recent_ never exceeds kKeptEvents.
 */
#include "platform/system/kernel/logger.h"

#include "platform/system/kernel/console.h"

Logger& Logger::instance() {
  static Logger* logger = new Logger;
  return *logger;
}

void Logger::reportEvent(const LogEvent& event) {
  if (recent_.size() >= kKeptEvents) recent_.erase(recent_.begin());
  recent_.push_back(event);
  Console::instance().reportEvent(event);
}
