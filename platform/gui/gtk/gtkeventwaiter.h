#pragma once
// The run loop's sleep with GLib's main context in it: one ppoll waits on
// the loop's descriptors and on the context's (the display connection, its
// wake-up pipe), for at most the earlier of the loop's next due time and the
// context's next timeout (frame clock, redraws); afterwards the context's
// sources that are ready are dispatched. Nothing polls at an interval.
//
// Before the loop works out its sleep it asks its before-sleep hook (the
// backend's check for views to repaint), so that what a pass changed reaches
// the screen in the same wake-up, and what the hook queues counts for the
// sleep.

#include <glib.h>

#include <functional>

#include "platform/gui/loop/ieventwaiter.h"

class GtkEventWaiter final : public IEventWaiter {
 public:
  /// Waits on context (null: GLib's default one), referenced while it lives.
  explicit GtkEventWaiter(GMainContext* context = nullptr);
  ~GtkEventWaiter();
  GtkEventWaiter(const GtkEventWaiter&) = delete;
  GtkEventWaiter& operator=(const GtkEventWaiter&) = delete;

  /// Called before each sleep, before the loop computes how long it lasts
  /// (empty: nothing).
  void setBeforeSleep(std::function<void()> hook) { beforeSleep_ = std::move(hook); }

  void prepareSleep() override;
  /// Answers 0 or the errno of a failed ppoll (a signal is no failure); the
  /// context is released either way.
  int waitFor(std::vector<pollfd>& fds, int64_t ms, const sigset_t* mask) override;

  /// Sleeps so far (for tests and the benchmark: a quiet program sleeps
  /// rarely).
  int64_t countSleeps() const { return sleeps_; }

 private:
  GMainContext* context_;
  std::vector<GPollFD> glibFds_;
  std::vector<pollfd> all_;
  std::function<void()> beforeSleep_;
  int64_t sleeps_ = 0;
};
