// The system's sleep and wake as logind announces them: a bus of the
// test's own stands in for the system bus, and a client of it that owns
// logind's bus name emits PrepareForSleep.

#include "platform/gui/gtk/gtksleepwatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/environmentvalue.h"
#include "tests/support/privatebus.h"

namespace {

/// Runs GLib's main context until done answers true; false after 20 s.
bool iterateUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  // Wakes the context now and then to look at the deadline.
  const guint tick = g_timeout_add(
      100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  return done();
}

/// Dispatches what is ready in the context now, without waiting.
void dispatchReady() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace

TEST(GtkSleepWatcher, ReportsLogindsSleepAndWakeAndNoOneElses) {
  PrivateBus bus;
  if (!bus.start()) GTEST_SKIP() << "no dbus-daemon";
  EnvironmentValue systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.address());

  std::vector<bool> heard;
  GtkSleepWatcher watcher([&](bool sleeping) { heard.push_back(sleeping); });
  watcher.start();
  ASSERT_TRUE(iterateUntil([&] { return watcher.isSubscribed(); }));
  ASSERT_TRUE(PrivateBus::roundTrip(watcher.getConnection()));  // its match rule is in place

  GDBusConnection* login = bus.connect();
  GDBusConnection* stranger = bus.connect();
  ASSERT_NE(login, nullptr);
  ASSERT_NE(stranger, nullptr);
  ASSERT_TRUE(PrivateBus::own(login, GtkSleepWatcher::kSender));

  // The same signal from a client that is not logind reaches no one; the
  // bus delivers in the order it received, so it would come first.
  ASSERT_TRUE(PrivateBus::emitPrepareForSleep(stranger, true));
  ASSERT_TRUE(PrivateBus::emitPrepareForSleep(login, true));
  ASSERT_TRUE(iterateUntil([&] { return !heard.empty(); }));
  ASSERT_TRUE(PrivateBus::emitPrepareForSleep(login, false));
  ASSERT_TRUE(iterateUntil([&] { return heard.size() >= 2; }));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // Stopped, it reports nothing more.
  watcher.stop();
  ASSERT_TRUE(PrivateBus::emitPrepareForSleep(login, true));
  ASSERT_TRUE(PrivateBus::roundTrip(login));
  dispatchReady();
  EXPECT_EQ(heard.size(), 2u);

  g_object_unref(stranger);
  g_object_unref(login);
}

TEST(GtkSleepWatcher, WithoutABusItHearsNothingAndStopsCleanly) {
  EnvironmentValue systemBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/dovrin-test-bus");
  bool heard = false;
  GtkSleepWatcher watcher([&](bool) { heard = true; });
  watcher.start();
  watcher.stop();  // while connecting: the late answer finds it gone
  dispatchReady();
  watcher.start();
  ASSERT_TRUE(watcher.isConnecting());
  ASSERT_TRUE(iterateUntil([&] { return !watcher.isConnecting(); }));
  EXPECT_FALSE(watcher.isSubscribed());
  EXPECT_EQ(watcher.getConnection(), nullptr);
  EXPECT_FALSE(heard);
}
