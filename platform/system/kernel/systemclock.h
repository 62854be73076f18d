#pragma once
// The system's millisecond tick count: what idle timers, the run loop and the
// signal handler's delays read. Monotonic; tests install a source of their
// own so time moves only when they move it.

#include <cstdint>
#include <functional>

class SystemClock {
 public:
  /// Milliseconds of the installed source, else of the monotonic clock.
  static int64_t now();
  /// Installs source (an empty function restores the monotonic clock). GUI
  /// thread only, like every reader of the ticks.
  static void setSource(std::function<int64_t()> source);
  /// True while a source other than the monotonic clock is installed.
  static bool hasSource();
};
