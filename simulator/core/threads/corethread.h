#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace Core {
namespace Threads {

/** A named thread with a priority index, created suspended: the object is
    built first, configured, and the thread only begins with resume().

    Priority index (the thread's nice value relative to the process's):
    0 lowest (+10), 1 below normal (+5), 2 normal (0), 3 above normal (-5),
    4 highest (-10), 5 time critical (-15), 6 and 7 unchanged. Linux has no
    multimedia class scheduler, so the audio task class of indices 5 to 7 is
    skipped. A priority the system refuses (raising it needs privileges) is
    not an error: the thread runs on at the priority it has.

    The name is cut to the 15 characters Linux keeps for a thread name.

    Ownership: the caller owns the object. Destroying it does not stop the
    thread: wait() for it first (a thread still running is detached). */
class CoreThread {
 public:
  static constexpr int kMaxNameLength = 15;

  CoreThread();
  virtual ~CoreThread();
  CoreThread(const CoreThread&) = delete;
  CoreThread& operator=(const CoreThread&) = delete;

  /** The thread's body; its result is the thread's exit code. */
  virtual int run() = 0;

  /** Sets the name given to the thread when it starts (cut to 15 chars). */
  void setName(const char* name);
  const char* getName() const { return name; }

  /** Stores the priority index (0..7; false for others, nothing changed).
      A running thread gets the new priority at once; a refused change is
      not an error. */
  [[nodiscard]] bool setPriority(int index);
  int getPriority() const { return priorityIndex; }

  /** Stored only: Linux has no ideal-processor hint (-1 for none). */
  void setIdealProcessor(int processor) { idealProcessor = processor; }
  int getIdealProcessor() const { return idealProcessor; }

  /** Starts the thread. False when it was started before or the system
      cannot create a thread. */
  [[nodiscard]] bool resume();

  /** Waits at most timeoutMs milliseconds (negative: without limit) for the
      thread to end. True when it has ended (or was never started). */
  [[nodiscard]] bool wait(int timeoutMs);

  /** Lets a thread that did not end run on without this object (it can no
      longer be waited for). Linux cannot stop a thread safely from outside. */
  void detach();

  /** True between resume() and the end of run(). */
  bool isRunning() const { return running.load(std::memory_order_acquire); }
  /** Exit code of run() once it has ended, else 0. */
  int getExitCode() const { return exitCode; }
  /** The system's id of the thread (0 before it has begun). */
  int64_t getThreadId() const { return threadId.load(std::memory_order_acquire); }

 private:
  static void* startRoutine(void* self);
  void applyPriority();

  char name[kMaxNameLength + 1];
  std::atomic<int> priorityIndex;
  int idealProcessor;
  pthread_t handle;
  bool started;
  bool joined;
  std::atomic<bool> running;
  std::atomic<int64_t> threadId;
  int exitCode;
};

/** The performance counter: a monotonic clock in ticks. */
int64_t getPerformanceCounter();

/** Seconds for a number of performance-counter ticks. The simulator's clock
    in milliseconds is int64_t (elapsedSeconds(getPerformanceCounter()) * 1000). */
double elapsedSeconds(int64_t counter);

/** Current thread sleeps for the given milliseconds. */
void ThreadSleep(int milliseconds);

}  // namespace Threads
}  // namespace Core
