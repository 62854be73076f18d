#pragma once
// A system clock that moves only when the test moves it.

#include <cstdint>

#include "platform/system/kernel/systemclock.h"

/// Installs itself as the whole system's millisecond clock while it lives and
/// puts the monotonic clock back when it goes, also when a failed assertion
/// ends the test early. One at a time.
class FakeClock {
 public:
  explicit FakeClock(int64_t start = 1000) : now(start) {
    SystemClock::setSource([this] { return now; });
  }
  ~FakeClock() { SystemClock::setSource({}); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  /// The time the clock answers, in milliseconds; the test moves it.
  int64_t now;
};
