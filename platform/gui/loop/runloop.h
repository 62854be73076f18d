#pragma once
// The GUI library's run loop.
//
// Each pass, in this order: delivers the posted messages that are due (the
// signal handler's queue), ticks every idle task once, and dispatches the
// input queued before the pass began. Between passes the loop sleeps until
// the next posted message or idle task is due, input is queued, a
// registered descriptor becomes readable (or one of a descriptor source's
// becomes ready) or a process signal arrives (see ProcessSignals); with
// nothing due it sleeps until one of these happens, and never longer than
// getMaxWait() when a limit is set. It never spins, whatever the tasks ask
// for. Nothing but the GUI thread queues work here, so a sleep with nothing
// due loses no wake-up: whatever another thread or a signal has for the
// loop reaches it through a descriptor or the signal itself.
//
// A sleep that fails (any error but a signal, which is a wake-up) would
// fail again at once and turn the loop without end: the first such failure
// is reported in the system log and the loop quits with exit code 1, as
// quit(1) would (an exit code already given to quit is kept).
//
// processPendingEvents() runs one pass at once and may be called from
// inside a pass (a wait that keeps the loop turning): idle tasks are ticked
// there too, except those whose tick is still running further up.
//
// Idle tasks are lent: a task removes itself before it goes. Everything
// runs on the GUI thread; nothing here is locked.
//
// Tests drive the loop with runPasses() and runUntil() and install their own
// millisecond clock with setClock(); with a clock of their own the loop
// never blocks, it only polls.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/gui/loop/idescriptorsource.h"
#include "platform/gui/loop/ieventwaiter.h"
#include "platform/gui/loop/iidletask.h"

class RunLoop {
 public:
  /// The process's loop (never destroyed).
  static RunLoop& instance();

  RunLoop() = default;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // --- idle tasks ---
  /// Appends task (lent) to the idle list. It is ticked from the next pass
  /// on. False for null or a task already listed.
  bool addIdleTask(IIdleTask* task);
  /// Removes task; a pass under way does not tick it any more. False when it
  /// is not listed.
  bool removeIdleTask(IIdleTask* task);
  bool hasIdleTask(const IIdleTask* task) const;
  int32_t countIdleTasks() const;

  // --- input ---
  /// Queues input for the pass after the one under way (or the next).
  void postInput(std::function<void()> input);
  int32_t countInput() const { return static_cast<int32_t>(input_.size()); }

  // --- descriptors that wake the loop ---
  /// Wakes the loop whenever fd is readable (the reader drains it in its own
  /// work). False for a negative or already listed fd. A descriptor found
  /// closed is dropped.
  bool addDescriptor(int fd);
  bool removeDescriptor(int fd);
  /// Wakes the loop whenever one of the descriptors that source (lent)
  /// collects before a sleep is ready for its events. False for null or a
  /// source already listed.
  bool addDescriptorSource(IDescriptorSource* source);
  bool removeDescriptorSource(IDescriptorSource* source);

  // --- running ---
  /// Passes until quit(); answers the exit code given to quit (1 after a
  /// failed sleep). The quit flag stays set afterwards (see reset()).
  int32_t run();
  /// Ends run() after the pass under way (or at once, when waiting).
  void quit(int32_t exitCode);
  /// True from quit() until reset().
  bool isQuitting() const { return quitting_; }
  /// Clears the quit flag and exit code, for another run().
  void reset();
  /// One pass now, without waiting; re-entrant.
  void processPendingEvents();
  /// Passes since the loop was made.
  int64_t countPasses() const { return passes_; }

  // --- test drivers ---
  /// n passes back to back (no waiting between them); stops early after a
  /// quit. Answers the passes run.
  int32_t runPasses(int32_t n);
  /// Passes with the loop's usual waits until done() answers true (checked
  /// before every pass) or timeoutMs milliseconds of real time have passed;
  /// stops early after a quit. Answers done()'s last answer.
  bool runUntil(const std::function<bool()>& done, int64_t timeoutMs);
  /// Installs a millisecond clock for the whole system (SystemClock); an
  /// empty function restores the monotonic one. With a clock of its own the
  /// loop never blocks.
  void setClock(std::function<int64_t()> clock);

  /// Sleeps in waiter (lent until withdrawn with null) instead of on its
  /// own: a window system's loop then runs inside this one. Its
  /// prepareSleep() is called before every sleep, before the sleep's length
  /// is computed.
  void setEventWaiter(IEventWaiter* waiter) { waiter_ = waiter; }
  IEventWaiter* getEventWaiter() const { return waiter_; }

  /// The longest sleep between passes in milliseconds (at least 1), or
  /// kNoLimit (the default, and any negative ms): a loop with nothing due
  /// sleeps until something wakes it.
  static constexpr int64_t kNoLimit = -1;
  void setMaxWait(int64_t ms) { maxWait_ = ms < 0 ? kNoLimit : std::max<int64_t>(ms, 1); }
  int64_t getMaxWait() const { return maxWait_; }
  /// How long the loop would sleep now, in milliseconds; kNoLimit when
  /// nothing is due and no limit is set.
  int64_t computeWait() const;

 private:
  struct Task {
    IIdleTask* task;  // null once removed during a pass
    bool ticking;
  };
  void pass();
  void tickIdleTasks();
  void dispatchInput();
  /// Lets the waiter queue what it has before a sleep is computed.
  void prepareSleep();
  /// Sleeps at most ms milliseconds (negative: until woken). A failed sleep
  /// is reported (once until a sleep succeeds) and quits the loop.
  void wait(int64_t ms);
  void failWait(int error);
  void compact();

  std::vector<Task> tasks_;
  std::deque<std::function<void()>> input_;
  std::vector<int> descriptors_;
  std::vector<IDescriptorSource*> sources_;
  IEventWaiter* waiter_ = nullptr;
  int32_t iterating_ = 0;
  bool dirty_ = false;
  bool quitting_ = false;
  int32_t exitCode_ = 0;
  int64_t passes_ = 0;
  int64_t maxWait_ = kNoLimit;
  bool waitFailed_ = false;
};
