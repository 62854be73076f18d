// The system's sleep and wake and the activity of the application's
// windows become the application's "appSuspended", "appInactive" and
// "appResumed", each once on its edge.

#include "appshell/application/applicationstatesender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/signals/message.h"
#include "platform/system/kernel/isubject.h"

namespace {

class Recorder final : public Object {
 public:
  void notify(ISubject*, IMessage& message) override { ids.emplace_back(message.getID().str()); }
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
