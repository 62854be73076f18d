#include "simulator/core/threads/backgroundworker.h"

#include <cstdio>

namespace Core {
namespace Portable {

BackgroundWorker::BackgroundWorker(int priorityIndex)
    : priorityIndex(priorityIndex), currentTask(nullptr), thread(nullptr), lateThread(nullptr) {}

BackgroundWorker::~BackgroundWorker() {
  if (thread) (void)stop();  // a thread that does not stop in time is detached
  deleteQueued();
  releaseLateThread(kStopTimeoutMs);
}

bool BackgroundWorker::enqueue(BackgroundTask* task) {
  if (task == nullptr) return false;
  std::lock_guard<std::mutex> guard(lock);
  queue.append(task);
  if (thread) return true;

  WorkerThread* newThread = new WorkerThread(*this);
  newThread->setName("BackgroundWorker");
  (void)newThread->setPriority(priorityIndex);  // the priority is a wish, not a condition
  if (!newThread->resume()) {
    delete newThread;
    std::fprintf(stderr, "BackgroundWorker: the thread could not be started\n");
    return false;
  }
  thread = newThread;
  return true;
}

int BackgroundWorker::WorkerThread::run() {
  while (!stopFlag.load(std::memory_order_acquire)) {
    BackgroundTask* task = nullptr;
    if (worker.lock.try_lock()) {
      task = worker.queue.removeFirst();
      worker.lock.unlock();
    }
    if (task == nullptr) {
      Core::Threads::ThreadSleep(kIdleSleepMs);
      continue;
    }
    {
      std::lock_guard<std::mutex> guard(worker.lock);
      worker.currentTask = task;
    }
    task->run();
    {
      std::lock_guard<std::mutex> guard(worker.lock);
      worker.currentTask = nullptr;
    }
    delete task;
  }
  return 0;
}

bool BackgroundWorker::stop(int timeoutMs) {
  {
    std::lock_guard<std::mutex> guard(lock);
    if (thread) thread->requestStop();
  }

  // Never hold the lock while waiting: the thread takes it after every task.
  bool ended = true;
  if (thread) {
    if (thread->wait(timeoutMs))
      delete thread;
    else {
      ended = false;
      std::fprintf(stderr, "BackgroundWorker: the thread did not stop within %d ms\n", timeoutMs);
      releaseLateThread(0);
      if (lateThread) {
        // Two late threads at once: the older one cannot be waited for here.
        lateThread->detach();
      }
      lateThread = thread;
    }
    thread = nullptr;
  }
  deleteQueued();
  return ended;
}

void BackgroundWorker::deleteQueued() {
  std::lock_guard<std::mutex> guard(lock);
  while (BackgroundTask* task = queue.removeFirst()) delete task;
}

void BackgroundWorker::releaseLateThread(int timeoutMs) {
  if (lateThread == nullptr) return;
  if (lateThread->wait(timeoutMs)) {
    delete lateThread;
    lateThread = nullptr;
  } else if (timeoutMs > 0) {
    // It still runs a task: it must outlive us, so it is left alone.
    std::fprintf(stderr, "BackgroundWorker: a task is still running; its thread is left behind\n");
    lateThread->detach();
    lateThread = nullptr;
  }
}

int BackgroundWorker::countQueued() {
  std::lock_guard<std::mutex> guard(lock);
  return queue.count();
}

bool BackgroundWorker::isBusy() {
  std::lock_guard<std::mutex> guard(lock);
  return currentTask != nullptr;
}

bool BackgroundWorker::hasThread() {
  std::lock_guard<std::mutex> guard(lock);
  return thread != nullptr;
}

}  // namespace Portable
}  // namespace Core
