#include "platform/system/kernel/processsignals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <csignal>

namespace {

bool blocked(int number) {
  sigset_t now;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  return sigismember(&now, number);
}

// A wait as the run loop does it: ends when a signal arrives.
int waitWithMask(int ms) {
  timespec timeout{ms / 1000, (ms % 1000) * 1000000L};
  return ::ppoll(nullptr, 0, &timeout, ProcessSignals::waitMask());
}

}  // namespace

TEST(ProcessSignals, SignalsOnlySetFlagsThatTheLoopTakes) {
  EXPECT_EQ(ProcessSignals::waitMask(), nullptr);
  ASSERT_TRUE(ProcessSignals::install());
  EXPECT_FALSE(ProcessSignals::install());
  EXPECT_TRUE(blocked(SIGINT) && blocked(SIGTERM) && blocked(SIGUSR1));
  ASSERT_NE(ProcessSignals::waitMask(), nullptr);

  // Blocked outside the wait: nothing happens until the loop waits.
  ::raise(SIGTERM);
  EXPECT_FALSE(ProcessSignals::hasRequest());
  EXPECT_EQ(waitWithMask(2000), -1);  // the signal ends the wait at once (EINTR)
  EXPECT_EQ(errno, EINTR);
  EXPECT_TRUE(ProcessSignals::hasRequest());
  EXPECT_TRUE(ProcessSignals::takeQuitRequest());
  EXPECT_FALSE(ProcessSignals::takeQuitRequest());

  ::raise(SIGUSR1);
  waitWithMask(2000);
  EXPECT_FALSE(ProcessSignals::takeQuitRequest());
  EXPECT_TRUE(ProcessSignals::takeRestartRequest());

  // A signal still pending when the handlers go is taken, not delivered to
  // the former (default: fatal) handling.
  ::raise(SIGINT);
  ProcessSignals::uninstall();
  EXPECT_FALSE(ProcessSignals::isInstalled());
  EXPECT_FALSE(blocked(SIGINT));
  EXPECT_FALSE(ProcessSignals::hasRequest());
  EXPECT_EQ(ProcessSignals::waitMask(), nullptr);
}
