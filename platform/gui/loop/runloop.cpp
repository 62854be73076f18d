/*
 * Alternates passes with sleeps: run and runUntil make a pass, let the waiter queue work, compute
 * how long nothing is due and sleep that long in ppoll or in the waiter. A task removed during a
 * pass leaves a null entry, erased when the outermost pass ends, so indices stay steady while
 * passes nest. The quit flag ends these loops and makes computeWait answer 0 until reset.
 */
#include "platform/gui/loop/runloop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/processsignals.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"

RunLoop& RunLoop::instance() {
  static RunLoop* loop = new RunLoop;
  return *loop;
}

bool RunLoop::addIdleTask(IIdleTask* task) {
  if (!task || hasIdleTask(task)) return false;
  tasks_.push_back({task, false});
  return true;
}

bool RunLoop::removeIdleTask(IIdleTask* task) {
  if (!task) return false;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].task != task) continue;
    if (iterating_ > 0) {
      // A pass walks the list by index: keep the places until it is done.
      tasks_[i].task = nullptr;
      dirty_ = true;
    } else {
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }
  return false;
}

bool RunLoop::hasIdleTask(const IIdleTask* task) const {
  if (!task) return false;
  return std::any_of(tasks_.begin(), tasks_.end(), [task](const Task& t) { return t.task == task; });
}

int32_t RunLoop::countIdleTasks() const {
  // Entries nulled during a pass are still in the list, so its size could count too many.
  return static_cast<int32_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.task; }));
}

void RunLoop::compact() {
  // With one pass nested in another, the inner one lowers iterating_ from 2 to 1 and returns here,
  // because the outer one still walks the list by index; the outer one then reaches 0 and erases.
  if (iterating_ > 0 || !dirty_) return;
  std::erase_if(tasks_, [](const Task& t) { return t.task == nullptr; });
  dirty_ = false;
}

void RunLoop::postInput(std::function<void()> input) {
  // An empty function is dropped here, since calling it in dispatchInput would throw.
  if (input) input_.push_back(std::move(input));
}

bool RunLoop::addDescriptor(int fd) {
  if (fd < 0 || std::find(descriptors_.begin(), descriptors_.end(), fd) != descriptors_.end()) return false;
  descriptors_.push_back(fd);
  return true;
}

bool RunLoop::removeDescriptor(int fd) {
  auto it = std::find(descriptors_.begin(), descriptors_.end(), fd);
  if (it == descriptors_.end()) return false;
  descriptors_.erase(it);
  return true;
}

bool RunLoop::addDescriptorSource(IDescriptorSource* source) {
  if (!source || std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return false;
  sources_.push_back(source);
  return true;
}

bool RunLoop::removeDescriptorSource(IDescriptorSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return false;
  sources_.erase(it);
  return true;
}

void RunLoop::quit(int32_t exitCode) {
  quitting_ = true;
  exitCode_ = exitCode;
}

void RunLoop::reset() {
  quitting_ = false;
  exitCode_ = 0;
}

void RunLoop::pass() {
  ++passes_;
  SignalHandler::instance().pump();
  tickIdleTasks();
  // Comes last, so input posted by a tick of this pass is still dispatched in it.
  dispatchInput();
}

void RunLoop::tickIdleTasks() {
  ++iterating_;
  // Tasks added during the pass wait for the next one.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    IIdleTask* task = tasks_[i].task;
    // ticking is set when this pass runs inside that task's own tick; ticking it again would
    // recurse.
    if (!task || tasks_[i].ticking) continue;
    tasks_[i].ticking = true;
    // The tick may add tasks and so move the vector's storage, hence the entry is reached by index
    // afterwards and not through a reference held across the call.
    task->tick(0);
    // The list only grows while it is walked, so the place is still i.
    tasks_[i].ticking = false;
  }
  --iterating_;
  compact();
}

void RunLoop::dispatchInput() {
  // Input queued by the handlers waits for the next pass.
  size_t count = input_.size();
  // A handler that runs a nested pass takes from the same queue: with 3 queued, the first
  // handler's nested pass may run the other 2, and the empty check then ends the loop.
  while (count-- > 0 && !input_.empty()) {
    // Moved out and popped before the call, so a nested pass cannot run the same input twice.
    std::function<void()> input = std::move(input_.front());
    input_.pop_front();
    input();
  }
}

void RunLoop::processPendingEvents() {
  prepareSleep();
  wait(0);
  pass();
}

int64_t RunLoop::computeWait() const {
  if (quitting_ || !input_.empty() || ProcessSignals::hasRequest()) return 0;
  int64_t wait = maxWait_;
  // kNoLimit is -1 and would win a plain minimum, so the first due time replaces it. Without a
  // limit, a message due in 40 ms and a task due in 15 give 15.
  auto earlier = [&wait](int64_t ms) { wait = wait == kNoLimit ? ms : std::min(wait, ms); };
  int64_t message = SignalHandler::instance().nextDueIn();
  if (message >= 0) earlier(message);
  const int64_t now = SystemClock::now();
  for (const Task& t : tasks_) {
    if (!t.task || t.ticking) continue;  // a wait inside its own tick cannot run it
    int64_t due = t.task->getNextTick();
    if (due == IIdleTask::kOnEveryPass) continue;
    // With now at 1000, a task due at 990 gives 0; the bare -10 would be taken by wait as no
    // limit.
    earlier(std::max<int64_t>(0, due - now));
  }
  return wait;
}

void RunLoop::prepareSleep() {
  if (waiter_) waiter_->prepareSleep();
}

void RunLoop::wait(int64_t ms) {
  if (SystemClock::hasSource()) ms = 0;  // the test's clock moves only when the test moves it
  std::vector<pollfd> fds;
  fds.reserve(descriptors_.size());
  for (int fd : descriptors_) fds.push_back({fd, POLLIN, 0});
  // Entries below own come from descriptors_, the rest from the sources.
  const size_t own = fds.size();
  for (IDescriptorSource* source : sources_) source->collectDescriptors(fds);
  int error = 0;
  int ready = 1;  // the waiter fills every revents
  if (waiter_) {
    error = waiter_->waitFor(fds, ms, ProcessSignals::waitMask());
  } else {
    // 1500 ms becomes 1 s and 500000000 ns. For a negative ms the value is unused, as ppoll then
    // gets null.
    timespec timeout{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
    // ppoll installs the mask and sleeps as one step, so a signal blocked until then but let
    // through by the mask ends the sleep instead of slipping in just before it.
    ready = ::ppoll(fds.data(), fds.size(), ms < 0 ? nullptr : &timeout, ProcessSignals::waitMask());
    if (ready < 0 && errno != EINTR) error = errno;  // a signal only ends the wait
  }
  if (error) {
    failWait(error);
    return;
  }
  waitFailed_ = false;
  if (ready <= 0) return;  // timeout, or a signal ended the wait
  // A source's descriptors are its own to drop.
  for (size_t i = 0; i < own; ++i)
    if (fds[i].revents & POLLNVAL) removeDescriptor(fds[i].fd);
}

void RunLoop::failWait(int error) {
  // Only the first failure in a row is logged; a sleep that succeeds clears the flag again.
  if (!std::exchange(waitFailed_, true)) {
    const char* name = ::strerrorname_np(error);
    const std::string why = name ? name : "errno " + std::to_string(error);
    Logger::instance().reportEvent(
        {0, u"The run loop cannot wait for events (" + std::u16string(why.begin(), why.end()) + u"): it stops."});
  }
  if (!quitting_) quit(1);
}

int32_t RunLoop::run() {
  while (!quitting_) {
    pass();
    if (quitting_) break;
    prepareSleep();
    wait(computeWait());
  }
  return exitCode_;
}

int32_t RunLoop::runPasses(int32_t n) {
  int32_t ran = 0;
  while (ran < n && !quitting_) {
    pass();
    ++ran;
  }
  return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& done, int64_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // Measured in real time, because an installed clock that stands still would never reach the
  // timeout.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    if (done()) return true;
    if (quitting_) return false;
    if (Clock::now() >= end) return false;
    pass();
    if (done() || quitting_) continue;
    // Rounded up, so the last fraction of a millisecond is slept, not spun.
    int64_t leftUs = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now()).count();
    if (leftUs <= 0) continue;
    prepareSleep();
    const int64_t left = (leftUs + 999) / 1000;
    const int64_t due = computeWait();
    // A plain minimum would pick kNoLimit (-1) and sleep past the timeout.
    wait(due == kNoLimit ? left : std::min(due, left));
  }
}

void RunLoop::setClock(std::function<int64_t()> clock) { SystemClock::setSource(std::move(clock)); }
