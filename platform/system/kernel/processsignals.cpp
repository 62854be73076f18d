/*
 * Turns three process signals into flags that the program polls. install sets the handlers and
 * blocks the signals in the calling thread; a wait that swaps in waitMask, as ppoll does, lets
 * them through, and the handler then sets a flag for the take functions to consume. uninstall
 * restores the handlers and the mask, and since a signal mask belongs to a thread, it has to run
 * in the thread that called install.
 */
#include "platform/system/kernel/processsignals.h"

#include <pthread.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> gQuit{false};
std::atomic<bool> gRestart{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flags must be usable from a signal handler");

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGUSR1};

struct State {
  bool installed = false;
  struct sigaction previous[3];
  sigset_t previousMask;
  sigset_t waitMask;
};

State& state() {
  static State s;
  return s;
}

// Nothing else happens here: only async-signal-safe work is allowed.
extern "C" void onProcessSignal(int number) {
  if (number == SIGUSR1)
    gRestart.store(true, std::memory_order_relaxed);
  else
    gQuit.store(true, std::memory_order_relaxed);
}

}  // namespace

bool ProcessSignals::install() {
  State& s = state();
  if (s.installed) return false;
  sigset_t ours;
  sigemptyset(&ours);
  for (int n : kSignals) sigaddset(&ours, n);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onProcessSignal;
  // Blocks all three while the handler runs, so none of them interrupts another.
  action.sa_mask = ours;
  for (int i = 0; i < 3; ++i) {
    // If the call fails at i = 2, entries 1 and 0 get their former handlers back, so a failed
    // install changes nothing.
    if (sigaction(kSignals[i], &action, &s.previous[i]) != 0) {
      while (--i >= 0) sigaction(kSignals[i], &s.previous[i], nullptr);
      return false;
    }
  }
  pthread_sigmask(SIG_BLOCK, &ours, &s.previousMask);
  // Starts from the caller's mask, so other signals the caller had blocked stay blocked during a
  // wait.
  s.waitMask = s.previousMask;
  for (int n : kSignals) sigdelset(&s.waitMask, n);
  gQuit.store(false);
  gRestart.store(false);
  s.installed = true;
  return true;
}

void ProcessSignals::uninstall() {
  State& s = state();
  if (!s.installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &s.previous[i], nullptr);
  // Signals still pending would meet the former handlers: take them here.
  sigset_t pending;
  sigpending(&pending);
  for (int n : kSignals) {
    if (!sigismember(&pending, n)) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, n);
    int taken = 0;
    // Returns at once, as the signal is already pending, and removes it without running a handler.
    // This only works while the signals are still blocked, hence before the mask is restored.
    sigwait(&one, &taken);
  }
  pthread_sigmask(SIG_SETMASK, &s.previousMask, nullptr);
  gQuit.store(false);
  gRestart.store(false);
  s.installed = false;
}

bool ProcessSignals::isInstalled() { return state().installed; }

const sigset_t* ProcessSignals::waitMask() { return state().installed ? &state().waitMask : nullptr; }

// Reads and clears in one step, so a signal arriving in between is not lost. Several signals
// before a call count as one request.
bool ProcessSignals::takeQuitRequest() { return gQuit.exchange(false, std::memory_order_relaxed); }

bool ProcessSignals::takeRestartRequest() { return gRestart.exchange(false, std::memory_order_relaxed); }

bool ProcessSignals::hasRequest() {
  return gQuit.load(std::memory_order_relaxed) || gRestart.load(std::memory_order_relaxed);
}
