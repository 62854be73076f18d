#pragma once
// A periodic or one-shot task of the GUI run loop, in milliseconds of the
// system's ticks (SystemClock).
//
// A component derives from IdleTimer beside its other bases and answers
// query, retain and release for it (the idle list does not count it). start
// puts the timer in the GUI library's idle list, whose every pass calls
// tick(); tick fires onTimer when the timer is due:
//   - periodic (the default after start): every interval ms, the next due
//     time counted from the moment it fired; interval 0: on every pass;
//   - one-shot (periodic cleared after start): once; the timer leaves the
//     idle list before onTimer runs.
// A timer that is not due costs one tick read and one comparison. GUI
// thread only.

#include <cstdint>

#include "platform/gui/loop/iidletask.h"

class IdleTimer : public IIdleTask {
 public:
  IdleTimer() = default;
  /// Leaves the idle list when still in it.
  virtual ~IdleTimer();
  IdleTimer(const IdleTimer&) = delete;
  IdleTimer& operator=(const IdleTimer&) = delete;

  /// interval = intervalMs, periodic, due at now + intervalMs; joins the
  /// idle list unless it is in it (starting a running timer only moves its
  /// due time).
  void start(int64_t intervalMs);
  /// Leaves the idle list (when in it).
  void stop();

  // IIdleTask
  void tick(int32_t word) override;
  /// The due time; for interval 0 one long past when one-shot (fire at the
  /// next pass, never after a sleep) and kOnEveryPass when periodic.
  int64_t getNextTick() const override;

  /// The owner's work. The base does nothing.
  virtual void onTimer() {}

  int64_t getInterval() const { return interval_; }
  int64_t getDueTime() const { return dueTime_; }
  bool isPeriodic() const { return periodic_; }
  /// Clearing it after start makes the timer one-shot.
  void setPeriodic(bool state) { periodic_ = state; }
  bool isRegistered() const { return registered_; }

 private:
  void leaveList();
  int64_t interval_ = 0;
  int64_t dueTime_ = 0;
  bool periodic_ = false;
  bool registered_ = false;
};
