#pragma once
// A task of the GUI library's idle list: ticked once on every pass of the
// run loop.

#include <cstdint>

#include "platform/text/iunknown.h"

class IIdleTask : public IUnknown {
 public:
  static constexpr UID iid{0x6E2B9D41, 0x0C57, 0x4A38, 0x8F, 0x13, 0xB4, 0x7A, 0x25, 0xE9, 0x61, 0xC0};

  /// getNextTick's answer for a task that only wants the passes that happen
  /// anyway (a message, a readable descriptor or another task's time wakes
  /// the loop).
  static constexpr int64_t kOnEveryPass = -1;

  /// Called once per pass of the run loop, on the GUI thread. word is 0.
  virtual void tick(int32_t word) = 0;
  /// The system tick count (SystemClock) at which the task next has work,
  /// or kOnEveryPass. The loop sleeps no longer than the earliest answer, so
  /// a task never needs the loop to spin.
  virtual int64_t getNextTick() const = 0;

 protected:
  ~IIdleTask() = default;
};
