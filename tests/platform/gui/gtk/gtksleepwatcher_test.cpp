// The system's sleep and wake as logind announces them: a bus of the
// test's own stands in for the system bus, and a client of it that owns
// logind's bus name emits PrepareForSleep.

#include "platform/gui/gtk/gtksleepwatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/privatebus.h"

namespace {

/// Sets an environment variable while it lives, then restores it.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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

GDBusConnection* connect(const std::string& address) {
  return g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

/// A round trip to the bus: what connection sent before is processed.
void roundTrip(GDBusConnection* connection) {
  GVariant* reply =
      g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
}

void emitPrepareForSleep(GDBusConnection* connection, bool sleeping) {
  ASSERT_TRUE(g_dbus_connection_emit_signal(connection, nullptr, GtkSleepWatcher::kPath, GtkSleepWatcher::kInterface,
                                            GtkSleepWatcher::kSignal, g_variant_new("(b)", sleeping), nullptr));
  ASSERT_TRUE(g_dbus_connection_flush_sync(connection, nullptr, nullptr));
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
  roundTrip(watcher.getConnection());  // its match rule is in place

  GDBusConnection* login = connect(bus.address());
  GDBusConnection* stranger = connect(bus.address());
  ASSERT_NE(login, nullptr);
  ASSERT_NE(stranger, nullptr);
  GVariant* owned =
      g_dbus_connection_call_sync(login, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", GtkSleepWatcher::kSender, 0u),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  guint32 reply = 0;
  g_variant_get(owned, "(u)", &reply);
  g_variant_unref(owned);
  ASSERT_EQ(reply, 1u);  // the primary owner

  // The same signal from a client that is not logind reaches no one; the
  // bus delivers in the order it received, so it would come first.
  emitPrepareForSleep(stranger, true);
  emitPrepareForSleep(login, true);
  ASSERT_TRUE(iterateUntil([&] { return !heard.empty(); }));
  emitPrepareForSleep(login, false);
  ASSERT_TRUE(iterateUntil([&] { return heard.size() >= 2; }));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // Stopped, it reports nothing more.
  watcher.stop();
  emitPrepareForSleep(login, true);
  roundTrip(login);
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
