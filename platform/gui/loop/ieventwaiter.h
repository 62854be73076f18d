#pragma once
// What the run loop sleeps in when a window system runs beside it: the
// window system's own sources (its connection to the display, its frame
// timers) are served in the same sleep as the loop's descriptors, so one
// thread sleeps in one place until either has something due.

#include <poll.h>
#include <signal.h>

#include <cstdint>
#include <vector>

class IEventWaiter {
 public:
  /// Called right before the loop works out how long it may sleep: what
  /// this queues in the loop (input, a due message) is counted for the sleep
  /// that follows instead of waiting for the next wake-up.
  virtual void prepareSleep() = 0;
  /// Sleeps at most ms milliseconds (0: only looks; negative: no limit of
  /// the loop's own) until one of fds is
  /// ready, a source of the window system is due, or a signal not blocked
  /// by mask (may be null) arrives; fills each entry's revents and runs the
  /// window system's sources that are due before it returns. Answers 0, a
  /// signal that ended the wait included, or the errno of a wait that could
  /// not be made (every revents then 0).
  virtual int waitFor(std::vector<pollfd>& fds, int64_t ms, const sigset_t* mask) = 0;

 protected:
  ~IEventWaiter() = default;
};
