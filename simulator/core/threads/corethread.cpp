/*
 * Runs a subclass's run() on a POSIX thread. resume() creates the thread, and startRoutine()
 * applies the stored name and priority from inside it before calling run(). The running flag,
 * thread id and priority index are atomics shared by both threads; started and joined are plain
 * fields, so resume(), wait() and detach() belong to one controlling thread.
 */
#include "simulator/core/threads/corethread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace Core {
namespace Threads {

// Nice offsets for indices 0..5; 6 and 7 leave the priority alone.
static const int kNiceOffsets[6] = {10, 5, 0, -5, -10, -15};

static int64_t currentThreadId() { return static_cast<int64_t>(::syscall(SYS_gettid)); }

CoreThread::CoreThread()
    : priorityIndex(2),
      idealProcessor(-1),
      handle(),
      started(false),
      joined(false),
      running(false),
      threadId(0),
      exitCode(0) {
  setName("Win32 Thread");
}

CoreThread::~CoreThread() {
  // A handle neither joined nor detached would keep the thread's resources after its end; detach()
  // sets joined too, so nothing is detached twice.
  if (started && !joined) pthread_detach(handle);
}

void CoreThread::setName(const char* newName) {
  if (newName == nullptr) newName = "";
  std::strncpy(name, newName, kMaxNameLength);
  name[kMaxNameLength] = 0;
}

bool CoreThread::setPriority(int index) {
  if (index < 0 || index > 7) return false;
  priorityIndex.store(index, std::memory_order_release);
  if (isRunning()) applyPriority();
  return true;
}

void CoreThread::applyPriority() {
  int index = priorityIndex.load(std::memory_order_acquire);
  int64_t tid = getThreadId();
  // Id 0 means startRoutine() has not published the id yet, and setpriority() would take 0 as the
  // calling thread.
  if (index > 5 || tid == 0) return;
  // -1 is also a legal nice value, so only errno tells a failure apart.
  errno = 0;
  int base = getpriority(PRIO_PROCESS, 0);
  if (base == -1 && errno != 0) base = 0;
  int nice = base + kNiceOffsets[index];
  if (nice < -20) nice = -20;
  if (nice > 19) nice = 19;
  // Refused (no privilege to raise the priority): the thread runs on as it is.
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

void* CoreThread::startRoutine(void* arg) {
  CoreThread* self = static_cast<CoreThread*>(arg);
  pthread_setname_np(pthread_self(), self->name);
  self->threadId.store(currentThreadId(), std::memory_order_release);
  self->applyPriority();
  self->exitCode = self->run();
  // Stored after exitCode with release order, so whoever sees the flag drop also sees the code.
  self->running.store(false, std::memory_order_release);
  return nullptr;
}

bool CoreThread::resume() {
  if (started) return false;
  // Set before creation, because the new thread may finish and clear the flag before
  // pthread_create() returns.
  running.store(true, std::memory_order_release);
  if (pthread_create(&handle, nullptr, &startRoutine, this) != 0) {
    running.store(false, std::memory_order_release);
    return false;
  }
  started = true;
  return true;
}

bool CoreThread::wait(int timeoutMs) {
  if (!started || joined) return true;
  if (timeoutMs < 0) {
    joined = pthread_join(handle, nullptr) == 0;
    return joined;
  }
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += timeoutMs / 1000;
  deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  // The deadline is absolute and needs nanoseconds below one second: 2500 ms added at .7 s gives
  // 1200000000, carried to one more second and 200000000.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec++;
    deadline.tv_nsec -= 1000000000L;
  }
  joined = pthread_timedjoin_np(handle, nullptr, &deadline) == 0;
  return joined;
}

void CoreThread::detach() {
  if (started && !joined) {
    pthread_detach(handle);
    joined = true;  // nothing left to wait for through this object
  }
}

int64_t getPerformanceCounter() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double elapsedSeconds(int64_t counter) {
  // The counter runs in nanoseconds; the reciprocal is fixed.
  static const double reciprocal = 1.0 / 1e9;
  return static_cast<double>(counter) * reciprocal;
}

void ThreadSleep(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec duration;
  duration.tv_sec = milliseconds / 1000;
  duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // nanosleep() writes the remaining time back into duration, so an interrupted sleep continues
  // rather than starts over.
  while (nanosleep(&duration, &duration) != 0 && errno == EINTR) {
  }
}

}  // namespace Threads
}  // namespace Core
