#include "dsp/meters/meterballistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/values/variant.h"
#include "params/parameters/floatparam.h"

namespace {

using State = MeterBallisticsState;

/// One call and what it must leave: the level and peak positions and the
/// state.
struct Step {
  bool tick;
  int64_t now;
  float reading;
  double shown;
  double peak;
  State state;
};

Step read(int64_t now, float reading, double shown, double peak, State state) {
  return {false, now, reading, shown, peak, state};
}
Step tick(int64_t now, double shown, double peak, State state) { return {true, now, 0.f, shown, peak, state}; }

struct WriteCounter : MeterBallistics::Listener {
  int writes = 0;
  IParameter* last = nullptr;
  void levelWritten(IParameter* level) override {
    writes++;
    last = level;
  }
};

/// A needle over two plain 0..1 parameters, so that display positions are
/// the parameters' values.
class Ballistics : public ::testing::Test {
 protected:
  void SetUp() override {
    meter.setLevelParameter(level->asParameter());
    meter.setPeakParameter(peak->asParameter());
    meter.setListener(&counter);
  }

  void run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); i++) {
      const Step& s = steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i << " at " << s.now);
      if (s.tick)
        meter.onTimer(s.now);
      else
        meter.setValue(s.reading, s.now);
      EXPECT_NEAR(level->getDoubleValue(), s.shown, 1e-6);
      EXPECT_NEAR(peak->getDoubleValue(), s.peak, 1e-6);
      EXPECT_EQ(meter.getState(), s.state);
    }
  }

  ObjectReference<FloatParam> level = ObjectReference<FloatParam>::adopt(new FloatParam(0.0, 1.0));
  ObjectReference<FloatParam> peak = ObjectReference<FloatParam>::adopt(new FloatParam(0.0, 1.0));
  WriteCounter counter;
  MeterBallistics meter;
};

TEST_F(Ballistics, FullScaleHoldsThenFallsToRestAtTheDefaultRate) {
  run({
      read(1000, 0.995f, 1.0, 1.0, State::kFull),                              // above 0.99: exactly the end, peak too
      tick(1050, 1.0, 1.0, State::kFull), tick(1100, 1.0, 1.0, State::kFull),  // 100 ms is not more than 100
      tick(1101, 1.0, 1.0, State::kFalling),  // the fall starts; its first step comes next
      tick(1151, 0.9, 1.0, State::kFalling),  // 0.002 per ms
      tick(1591, 0.02, 1.0, State::kFalling), tick(1600, 0.0, 1.0, State::kIdle),  // would pass 0.01: set to rest
      tick(4000, 0.0, 1.0, State::kIdle),                                          // peak at 1000 holds 3000 ms
      tick(4001, 0.0, 0.0, State::kIdle),                                          // then takes the needle's position
  });
}

TEST_F(Ballistics, ReadingsWithinTheHoldBandWriteNothing) {
  run({
      read(1000, 0.5f, 0.5, 0.5, State::kSet),
      read(1020, 0.51f, 0.5, 0.51, State::kHolding),  // within 0.02: held, the peak still rises
      read(1040, 0.515f, 0.5, 0.515, State::kHolding),
      tick(1140, 0.5, 0.515, State::kHolding),  // each held reading restarts the 100 ms
      tick(1141, 0.5, 0.515, State::kFalling), read(1150, 0.7f, 0.7, 0.7, State::kSet),  // a rise is written at once
      read(1160, 0.3f, 0.7, 0.7, State::kFalling),                                       // a drop falls to it
      read(1170, 0.005f, 0.7, 0.7, State::kFalling),  // below 0.01 while moving: fall to rest
  });
  EXPECT_EQ(counter.writes, 2);
  EXPECT_EQ(counter.last, level->asParameter());
}

TEST_F(Ballistics, FallTargetStopsOnlyCoarseTicks) {
  // 50 ms ticks run past the target of 0.4 on to rest.
  run({
      read(1000, 0.8f, 0.8, 0.8, State::kSet),
      read(1000, 0.4f, 0.8, 0.8, State::kFalling),
      tick(1050, 0.7, 0.8, State::kFalling),
      tick(1100, 0.6, 0.8, State::kFalling),
      tick(1150, 0.5, 0.8, State::kFalling),
      tick(1200, 0.4, 0.8, State::kFalling),
      tick(1250, 0.3, 0.8, State::kFalling),
      tick(1300, 0.2, 0.8, State::kFalling),
      tick(1350, 0.1, 0.8, State::kFalling),
      tick(1400, 0.0, 0.8, State::kIdle),
  });
}

TEST_F(Ballistics, FallTargetHoldsCoarseTicksAndFallTimeSetsTheRate) {
  meter.setFallTime(0.0001);
  EXPECT_DOUBLE_EQ(meter.getFallTime(), 1.0);  // at least 1 ms
  meter.setFallTime(0.5);
  EXPECT_DOUBLE_EQ(meter.getFallTime(), 500.0);
  run({
      read(1000, 0.8f, 0.8, 0.8, State::kSet),
      read(1000, 0.4f, 0.8, 0.8, State::kFalling),
      tick(1150, 0.5, 0.8, State::kFalling),
      tick(1300, 0.4, 0.8, State::kHolding),  // passed the target on a tick over 100 ms
      tick(1401, 0.4, 0.8, State::kFalling),
  });
  meter.setFallTime(2.0);  // a fall in progress keeps its rate
  run({tick(1451, 0.3, 0.8, State::kFalling)});
  meter.setValue(0.9f, 1500);
  meter.onTimer(1601);
  run({tick(1651, 0.875, 0.9, State::kFalling)});  // the next fall takes 2 s over the scale
}

TEST_F(Ballistics, InvertedMetersRestAtTheTop) {
  meter.setInverted(true);
  level->setValue(Variant(1.0), false);
  run({
      read(1000, 0.5f, 0.5, 0.5, State::kSet),       // moving down is the rise
      read(1010, 0.96f, 0.5, 0.5, State::kFalling),  // above 0.95 counts as rest
      tick(1060, 0.62, 0.5, State::kFalling),        // falling upwards, timed from the write
      read(1070, 0.005f, 0.0, 0.0, State::kFull),    // below 0.01: exactly the end
      tick(1171, 0.0, 0.0, State::kFalling), tick(1671, 1.0, 0.0, State::kIdle),  // past 0.99: at rest
  });
}

TEST_F(Ballistics, PeakHoldsFor3000MsAndRisesAtOnce) {
  run({
      read(1000, 0.6f, 0.6, 0.6, State::kSet),
      tick(1101, 0.6, 0.6, State::kFalling),
      tick(1201, 0.4, 0.6, State::kFalling),
      read(2000, 0.8f, 0.8, 0.8, State::kSet),  // higher: the peak rises and its hold restarts
      tick(2101, 0.8, 0.8, State::kFalling),
      tick(2501, 0.0, 0.8, State::kIdle),
      tick(4001, 0.0, 0.8, State::kIdle),  // 3000 ms after the first peak: still held
      tick(5001, 0.0, 0.0, State::kIdle),
      read(5100, 0.3f, 0.3, 0.3, State::kSet),
      read(5200, 0.2f, 0.3, 0.3, State::kFalling),
  });
}

TEST_F(Ballistics, ClockGoingBackwardsMovesNothing) {
  run({
      read(5000, 0.6f, 0.6, 0.6, State::kSet),
      tick(4000, 0.6, 0.6, State::kSet),
      tick(5101, 0.6, 0.6, State::kFalling),
      tick(5151, 0.5, 0.6, State::kFalling),
      tick(5100, 0.5, 0.6, State::kFalling),
      tick(5201, 0.4, 0.6, State::kFalling),
  });
  EXPECT_EQ(counter.writes, 3);
}

TEST_F(Ballistics, NanReadingIsIgnored) {
  run({
      read(1000, std::nanf(""), 0.0, 0.0, State::kIdle),
      read(1100, 0.3f, 0.3, 0.3, State::kSet),
      read(1200, std::nanf(""), 0.3, 0.3, State::kSet),
  });
  EXPECT_EQ(counter.writes, 1);
}

TEST_F(Ballistics, FrozenNeedleStillTracksThePeak) {
  meter.setState(State::kFrozen);
  run({
      read(1000, 0.7f, 0.0, 0.7, State::kFrozen),
      tick(2000, 0.0, 0.7, State::kFrozen),
  });
}

TEST_F(Ballistics, LinearReadingsAreConvertedToTheLevelRange) {
  auto db = ObjectReference<FloatParam>::adopt(new FloatParam(-144.0, 0.0));
  meter.setLevelParameter(db->asParameter());
  meter.setLinearInput(true);
  meter.setValue(0.5f, 1000);  // -6.02 dB
  EXPECT_NEAR(db->getDoubleValue(), 20 * std::log10(0.5), 1e-3);
  meter.setValue(1.0f, 1100);  // 0 dB: full scale
  EXPECT_EQ(meter.getState(), State::kFull);
  meter.setValue(1e-9f, 1200);  // below -144 dB: rest
  EXPECT_EQ(meter.getState(), State::kFalling);
}

TEST_F(Ballistics, WithoutLevelParameterNothingHappens) {
  meter.setLevelParameter(nullptr);
  meter.setValue(0.7f, 1000);
  meter.onTimer(5000);
  EXPECT_EQ(meter.getState(), State::kIdle);
  EXPECT_EQ(peak->getDoubleValue(), 0.0);
  EXPECT_EQ(counter.writes, 0);
}

}  // namespace

TEST_F(Ballistics, MovesOnlyWhileFallingHeldOrItsPeakIsDue) {
  run({
      read(1000, 0.6f, 0.6, 0.6, State::kSet),
      tick(1101, 0.6, 0.6, State::kFalling),
      tick(2000, 0.0, 0.6, State::kIdle),
  });
  EXPECT_TRUE(meter.isMoving());  // the peak still waits to drop
  run({tick(4001, 0.0, 0.0, State::kIdle)});
  EXPECT_FALSE(meter.isMoving());
  const int writes = counter.writes;
  peak->setValue(Variant(0.5), false);  // a step at rest with nothing due leaves it alone
  meter.onTimer(9000);
  EXPECT_NEAR(peak->getDoubleValue(), 0.5, 1e-6);
  EXPECT_EQ(counter.writes, writes);
  meter.setValue(0.3f, 9100);
  EXPECT_TRUE(meter.isMoving());
}
