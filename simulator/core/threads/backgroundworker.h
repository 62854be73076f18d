#pragma once

#include <atomic>
#include <mutex>

#include "simulator/core/threads/backgroundtask.h"
#include "simulator/core/threads/corethread.h"
#include "simulator/core/threads/intrusivelinkedlist.h"

namespace Core {
namespace Portable {

/** A queue of BackgroundTasks served in order by one thread, started by the
    first enqueue() and ended by stop(). The thread ("BackgroundWorker")
    looks for work without ever waiting on the lock and sleeps 100 ms when
    there is none, so a task queued to an idle worker starts within about
    100 ms.

    Ownership: the worker owns the tasks in its queue and its thread object.
    stop() must come before destruction; the destructor stops a worker that is
    still running as a last resort. */
class BackgroundWorker {
 public:
  static constexpr int kIdleSleepMs = 100;
  static constexpr int kStopTimeoutMs = 5000;

  /** priorityIndex: the thread's priority index (see CoreThread). */
  explicit BackgroundWorker(int priorityIndex = 2);
  virtual ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  /** Appends the task (taken over, never null) to the queue and starts the
      thread when there is none. Answers false only when no thread could be
      started; the task then stays queued until stop() deletes it. */
  [[nodiscard]] bool enqueue(BackgroundTask* task);

  /** Sets the stop flag, waits at most timeoutMs for the thread to end and
      deletes the tasks still queued (they never run). A task that is
      running is never interrupted: when the thread has not ended in time,
      stop() answers false and the thread is left to finish that task
      (it runs nothing more); the destructor waits for it once more.
      Answers true when no thread is left. A later enqueue() starts a new
      thread. */
  [[nodiscard]] bool stop(int timeoutMs = kStopTimeoutMs);

  /** Number of tasks waiting (not counting the one running). */
  int countQueued();
  /** True while a task is running. */
  bool isBusy();
  /** True while a thread exists (started and not yet stopped). */
  bool hasThread();

  /** The worker's thread. */
  class WorkerThread : public Core::Threads::CoreThread {
   public:
    explicit WorkerThread(BackgroundWorker& worker) : worker(worker), stopFlag(false) {}
    int run() override;
    /** Asks the thread to end after the task it is running, if any. */
    void requestStop() { stopFlag.store(true, std::memory_order_release); }

   private:
    BackgroundWorker& worker;
    // Each thread has its own flag, so that a thread left to finish a
    // slow task never serves the queue of a newer thread.
    std::atomic<bool> stopFlag;
  };

 protected:
  int priorityIndex;
  std::mutex lock;
  Core::IntrusiveLinkedList<BackgroundTask> queue;
  BackgroundTask* currentTask;
  WorkerThread* thread;
  WorkerThread* lateThread;  ///< a thread that did not end within stop()'s limit

  void deleteQueued();
  void releaseLateThread(int timeoutMs);
};

}  // namespace Portable
}  // namespace Core
