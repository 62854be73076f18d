// The run loop's sleep in GLib's main context, on a context of the test's
// own: no display is needed.

#include "platform/gui/gtk/gtkeventwaiter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <vector>

TEST(GtkEventWaiter, TheHookRunsBeforeTheSleepIsComputedAndAFailedPollIsAnswered) {
  GMainContext* context = g_main_context_new();
  int due = 0;
  GSource* timeout = g_timeout_source_new(0);
  g_source_set_callback(
      timeout,
      [](gpointer data) -> gboolean {
        ++*static_cast<int*>(data);
        return G_SOURCE_CONTINUE;
      },
      &due, nullptr);
  g_source_attach(timeout, context);
  {
    GtkEventWaiter waiter(context);
    int hooks = 0;
    waiter.setBeforeSleep([&hooks] { ++hooks; });
    // The loop asks for the hook before it computes the sleep; the sleep
    // itself does not run it again.
    waiter.prepareSleep();
    EXPECT_EQ(hooks, 1);
    std::vector<pollfd> none;
    EXPECT_EQ(waiter.waitFor(none, 0, nullptr), 0);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(due, 1);

    // More descriptors than the process may open: the kernel refuses the
    // poll. The error is answered, every revents is cleared and the context
    // is released (its round ended), so the next sleep works.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur <= (rlim_t{1} << 22)) {
      std::vector<pollfd> tooMany(static_cast<size_t>(limit.rlim_cur) + 1, pollfd{-1, 0, POLLIN});
      EXPECT_EQ(waiter.waitFor(tooMany, 0, nullptr), EINVAL);
      EXPECT_EQ(tooMany.front().revents, 0);
      EXPECT_FALSE(g_main_context_is_owner(context));
      EXPECT_EQ(waiter.waitFor(none, 0, nullptr), 0);
      EXPECT_FALSE(g_main_context_is_owner(context));
      EXPECT_GE(due, 2);
    }
  }
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_main_context_unref(context);
}
