// While the display is up the application hears of the system's sleep:
// logind's PrepareForSleep, played on a bus of the test's own that stands
// in for the system bus, reaches the application as "appSuspended" and
// "appResumed". (The windows' activity is the backend's own test.)

#include "program/applicationstatewatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/signals/message.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/isubject.h"
#include "tests/support/environmentvalue.h"
#include "tests/support/privatebus.h"
#include "tests/support/xvfbserver.h"

namespace {

class Recorder final : public Object {
 public:
  void notify(ISubject*, IMessage& message) override { ids.emplace_back(message.getID().str()); }
  std::vector<std::string> ids;
};

bool waitFor(const std::function<bool()>& done) { return RunLoop::instance().runUntil(done, 20000); }

}  // namespace

TEST(ApplicationStateWatch, TheSystemsSleepAndWakeReachTheApplication) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  PrivateBus bus;
  if (!bus.start()) GTEST_SKIP() << "no dbus-daemon";
  EnvironmentValue systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
  // The other tests of the program run without a display.
  EnvironmentValue display({"DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND", "GSK_RENDERER", "GTK_A11Y", "GDK_DEBUG"});
  ASSERT_FALSE(XvfbServer::shared().display().empty());
  ASSERT_TRUE(GtkDisplay::instance().start());
  RunLoop::instance().reset();

  auto recorder = makeObject<Recorder>();
  {
    ApplicationStateWatch watch(recorder->asObserver());
    watch.start();
    ASSERT_TRUE(waitFor([&] { return watch.getSleepWatcher().isSubscribed(); }));
    ASSERT_TRUE(PrivateBus::roundTrip(watch.getSleepWatcher().getConnection()));
    GDBusConnection* login = bus.connect();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(PrivateBus::own(login, GtkSleepWatcher::kSender));

    ASSERT_TRUE(PrivateBus::emitPrepareForSleep(login, true));
    ASSERT_TRUE(waitFor([&] { return !recorder->ids.empty(); }));
    EXPECT_TRUE(watch.getSender().isSuspended());
    ASSERT_TRUE(PrivateBus::emitPrepareForSleep(login, false));
    ASSERT_TRUE(waitFor([&] { return recorder->ids.size() >= 2; }));
    EXPECT_EQ(recorder->ids, (std::vector<std::string>{"appSuspended", "appResumed"}));
    watch.stop();
    g_object_unref(login);
  }
  GtkDisplay::instance().stop();
}
