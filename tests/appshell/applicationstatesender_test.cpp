// The system's sleep and wake and the activity of the application's
// windows become the application's "appSuspended", "appInactive" and
// "appResumed", each once on its edge.

#include "appshell/application/applicationstatesender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/application/application.h"
#include "core/object/object.h"
#include "core/signals/message.h"
#include "params/components/runtimeenvironment.h"
#include "platform/system/kernel/isubject.h"

namespace {

class Recorder final : public Object {
 public:
  void notify(ISubject*, IMessage& message) override { ids.emplace_back(message.getID().str()); }
  std::vector<std::string> ids;
};

class ListeningApplication final : public Application {
 public:
  ListeningApplication()
      : Application(CString("speakerapp"), String("Korvalis"), String("Dovrin Control"), String("1.0")) {}
  void notify(ISubject* subject, IMessage& message) override {
    ids.emplace_back(message.getID().str());
    Application::notify(subject, message);
  }
  std::vector<std::string> ids;
};

}  // namespace

TEST(ApplicationStateSender, SleepWakeAndActivityBecomeOneMessageOnEachEdge) {
  // Steps: 'S' sleeps, 'W' wakes, 'I' no window active, 'A' a window active.
  struct Case {
    const char* steps;
    std::vector<std::string> sent;
    bool suspendedAfter;
  } cases[] = {
      {"SW", {"appSuspended", "appResumed"}, false},
      {"IA", {"appInactive", "appResumed"}, false},
      {"SSWW", {"appSuspended", "appResumed"}, false},  // repeated reports change nothing
      {"IIAA", {"appInactive", "appResumed"}, false},
      // Asleep, the windows' activity says nothing; the wake resumes only
      // with a window active.
      {"SIAW", {"appSuspended", "appResumed"}, false},
      {"SIW", {"appSuspended"}, true},
      {"SIWA", {"appSuspended", "appResumed"}, false},
      // The system sleeps while the user is away: suspended once more.
      {"ISWA", {"appInactive", "appSuspended", "appResumed"}, false},
      {"A", {}, false},
      {"W", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    auto recorder = makeObject<Recorder>();
    ApplicationStateSender sender(recorder->asObserver());
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'S' || *step == 'W') sender.setSleeping(*step == 'S');
      if (*step == 'I' || *step == 'A') sender.setActive(*step == 'A');
    }
    EXPECT_EQ(recorder->ids, c.sent);
    EXPECT_EQ(sender.isSuspended(), c.suspendedAfter);
  }
}

// Without a target of its own the sender tells the current application,
// and nothing at all while there is none.
TEST(ApplicationStateSender, WithoutATargetTheCurrentApplicationHearsIt) {
  ASSERT_EQ(Application::getCurrent(), nullptr);
  {
    ApplicationStateSender sender;
    sender.setSleeping(true);
    EXPECT_TRUE(sender.isSuspended());
  }
  auto* app = new ListeningApplication;
  ApplicationStateSender sender;
  sender.setActive(false);
  sender.setActive(true);
  EXPECT_EQ(app->ids, (std::vector<std::string>{"appInactive", "appResumed"}));
  RuntimeEnvironment::instance().removeChild(app);
  app->release();  // the root's reference, handed back
  app->release();  // the creator's
  EXPECT_EQ(Application::getCurrent(), nullptr);
}
