// What a drop does, as a table of the facts around it.

#include "rooms/dragdrop/speakerdropplan.h"

#include <gtest/gtest.h>

using Plan = SpeakerDropPlan;

namespace {
// The baseline of an accepted drop: the three facts a drop cannot do without are set, and those
// not assigned here keep the defaults of Facts. Tests start from it and change only what their
// case is about.
Plan::Facts facts(bool item) {
  Plan::Facts f;
  f.hasTargetGroup = true;
  f.insideRoom = true;
  f.compatible = true;
  f.isNetworkItem = item;
  return f;
}
}  // namespace

TEST(SpeakerDropPlan, RefusedDropsDoNothing) {
  // Each pass clears one required fact and leaves the other two set, so any one of them missing is
  // enough to refuse: 0 the target group, 1 being inside the room, 2 compatibility.
  for (int which = 0; which < 3; ++which) {
    Plan::Facts f = facts(true);
    (which == 0 ? f.hasTargetGroup : which == 1 ? f.insideRoom : f.compatible) = false;
    Plan plan = Plan::decide(f);
    EXPECT_FALSE(plan.accepted) << which;
    EXPECT_EQ(plan.placement, Plan::kNone) << which;
    EXPECT_FALSE(plan.removeAbsent || plan.newPosition) << which;
  }
}

TEST(SpeakerDropPlan, Table) {
  struct Case {
    const char* what;
    Plan::Facts f;
    bool removeAbsent, newPosition, stop;
    Plan::Placement placement;
  };
  // Takes the facts by value, so each row changes its own copy of the baseline.
  auto with = [](Plan::Facts f, auto change) {
    change(f);
    return f;
  };
  // The last two rows differ only in positionAtDropPoint: without it a swap is still accepted and
  // still stops, but places nothing.
  const Case cases[] = {
      {"a new speaker on a free spot", facts(true), false, true, false, Plan::kMove},
      {"a new speaker on an absent one",
       with(facts(true), [](Plan::Facts& f) { f.positionAtDropPoint = f.absentAtDropPoint = true; }), true, true, false,
       Plan::kMove},
      {"a placed live speaker moved", with(facts(true), [](Plan::Facts& f) { f.roomHoldsSpeaker = true; }), false, true,
       false, Plan::kReplace},
      {"an absent speaker moved", facts(false), false, false, false, Plan::kMove},
      {"a swap",
       with(facts(true), [](Plan::Facts& f) { f.swapping = f.hasDraggedPosition = f.positionAtDropPoint = true; }),
       false, false, true, Plan::kSwap},
      {"a swap with nothing there", with(facts(true), [](Plan::Facts& f) { f.swapping = f.hasDraggedPosition = true; }),
       false, false, true, Plan::kNone},
  };
  for (const Case& c : cases) {
    Plan plan = Plan::decide(c.f);
    EXPECT_TRUE(plan.accepted) << c.what;
    EXPECT_EQ(plan.removeAbsent, c.removeAbsent) << c.what;
    EXPECT_EQ(plan.newPosition, c.newPosition) << c.what;
    EXPECT_EQ(plan.stop, c.stop) << c.what;
    EXPECT_EQ(plan.placement, c.placement) << c.what;
  }
}
