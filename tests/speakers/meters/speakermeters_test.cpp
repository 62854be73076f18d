// A speaker's meter models and the views its skins make by name: the table
// of models, the peak/RMS switch, the crossover displays, names that select
// no output, and a periodic update that allocates nothing.

#include "speakers/components/speakermeters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "core/values/variant.h"
#include "dsp/displays/xoverdisplay.h"
#include "dsp/meters/meterballistics.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meters/meterscalecurve.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "dsp/meterviews/levelmeterscale.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/rect.h"
#include "platform/system/kernel/systemclock.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/platform/system/fakeclock.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The Clang query sits in
// an #if of its own because a preprocessor without __has_feature could not parse the call inside a
// combined condition.
#define DOVRIN_ALLOCATOR_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOVRIN_ALLOCATOR_HOOKS 1
#endif
#endif
#ifdef DOVRIN_ALLOCATOR_HOOKS
// The sanitizer runtime's allocator hooks (its interface header is not
// always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// The check is an EXPECT because gtest's ASSERT macros return without a value and do not compile
// in a function that returns one. A failed initialize is therefore reported, and the test goes on
// with the speaker.
template <class T, class... Args>
ObjectReference<T> makeSpeaker(Args&&... args) {
  auto speaker = makeObject<T>(std::forward<Args>(args)...);
  EXPECT_EQ(speaker->initialize(nullptr), kResultOk);
  return speaker;
}

/// The view a speaker makes for name (the caller's reference), or null.
struct MadeView {
  // adopt takes over the reference createView returns, so the view is let go with this object
  // unless something else, such as a window, holds it too.
  MadeView(SpeakerComponent& speaker, const char* name)
      : view(ObjectReference<IUnknown>::adopt(speaker.createView(CString(name), Variant(), Rect{0, 0, 40, 200}))) {}
  // Goes from the made view to its native host and on to the control inside it. The result is null
  // when there is no native view or its control is not a T, so tests assert it before use. The
  // pointer is lent: it is good only while the view is held.
  template <class T>
  T* control() const {
    auto native = queryReference<INativeView>(view.get());
    NativeView* host = native ? NativeView::from(native.get()) : nullptr;
    return host ? unknownCast<T>(host->getUserControl()) : nullptr;
  }
  ObjectReference<IUnknown> view;
};

// Masks a model's flags down to the ones that tell peak from RMS drawing, so other flags a model
// may carry do not disturb the comparisons.
constexpr uint32_t kModeBits = MeterModelFlags::kBars | MeterModelFlags::kPeakLines | MeterModelFlags::kDots;
constexpr uint32_t kPeak = MeterModelFlags::kBars | MeterModelFlags::kPeakLines;
constexpr uint32_t kRms = MeterModelFlags::kDots;

// One speaker serves every row, so each row must name a model no earlier row has made; otherwise
// the check that the model is absent at first would fail.
TEST(SpeakerMeters, ModelsFollowTheTable) {
  auto speaker = makeSpeaker<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  struct Row {
    const char* view;
    int32_t model;
    float min, max, warning, clip;
    uint32_t mode;
    std::vector<float> marks;
    // Shows the shape of the scale, not just its ends. On the main meter (-72 to 6 dB) an even
    // scale would give -52.5 dB at 0.25, but the curve gives -36. On the compressor's (-56 to 0
    // dB) the expected -42 is just what an even scale gives.
    float positionOfQuarter;  // the dB shown at position 0.25
    // In channel order: the first holder feeds channels 0 and 1, the second channels 2 and 3.
    std::vector<int32_t> holders;
  };
  const Row rows[] = {
      {"MeterDisplay",
       SpeakerMeters::kMainModel,
       -72,
       6,
       -6,
       6,
       kPeak,
       {-60, -36, -24, -12, -6, 0, 6},
       -36,
       {SpeakerMeters::kMainMeterHolder}},
      {"DevMeterDisplay",
       SpeakerMeters::kDeveloperModel,
       -72,
       0,
       -12,
       -6,
       kRms,
       {-48, -36, -24, -12, -9, -6, -3},
       -32,
       {SpeakerMeters::kDeveloperMeterHolder, SpeakerMeters::kDeveloperMeterHolder + 1}},
      {"MeterDisplay3",
       SpeakerMeters::kOutputModel + 2,
       -72,
       0,
       -12,
       -6,
       kRms,
       {-48, -36, -24, -12, -9, -6, -3},
       -32,
       {SpeakerMeters::kOutputMeterHolder + 4, SpeakerMeters::kOutputMeterHolder + 5}},
      {"CompLevelMeter",
       SpeakerMeters::kCompressorLevelModel,
       -56,
       0,
       -12,
       -6,
       kPeak,
       {-48, -36, -24, -12, -6},
       -42,
       {SpeakerMeters::kCompressorLevelHolder}},
  };
  for (const Row& row : rows) {
    // With false the call only looks the model up. Finding none here and one after the view is
    // made proves that making the view created it.
    EXPECT_FALSE(speaker->getMeterModel(row.model, false)) << row.view;
    MadeView made(*speaker, row.view);
    ASSERT_TRUE(made.control<LevelMeterDisplay>()) << row.view;
    MeterDisplayModel* model = speaker->getMeterModel(row.model, false);
    ASSERT_TRUE(model) << row.view;
    EXPECT_EQ(made.control<LevelMeterDisplay>()->getModel(), model) << row.view;
    // Compared as pairs, so a failure prints both values together.
    EXPECT_EQ((std::vector<float>{model->getMinimum(), model->getMaximum()}), (std::vector<float>{row.min, row.max}));
    EXPECT_EQ((std::vector<float>{model->getWarningLevel(), model->getClipLevel()}),
              (std::vector<float>{row.warning, row.clip}))
        << row.view;
    EXPECT_EQ(model->getFlags() & kModeBits, row.mode) << row.view;
    std::vector<float> marks;
    // Copied into a plain vector so that number, order and values of the marks are compared in one
    // step.
    for (float mark : model->getScaleCurve()->getCustomMarks()) marks.push_back(mark);
    EXPECT_EQ(marks, row.marks) << row.view;
    EXPECT_NEAR(model->getScaleCurve()->displayToLevel(0.25), row.positionOfQuarter, 1e-3) << row.view;
    // Each holder writes a channel pair of the model, falling over 1 s.
    int32_t role = 0;
    // role runs on across the holders: level then peak for each, so two holders use channels 0 to
    // 3.
    for (int32_t holder : row.holders) {
      MeterBallistics* h = speaker->getMeters().getHolder(holder);
      EXPECT_EQ(h->getLevelParameter(), model->getChannel(role++)) << row.view;
      EXPECT_EQ(h->getPeakParameter(), model->getChannel(role++)) << row.view;
      EXPECT_EQ(h->getFallTime(), 1000.0) << row.view;
    }
  }
}

// Reduction meters fall in half the time of the level meters, 500 ms against 1000, and are bound
// to the device's own parameters instead of a model's channels.
TEST(SpeakerMeters, ReductionHoldersAreInvertedAndFast) {
  auto speaker = makeSpeaker<DovrinSpeakerComponent>(String("DovrinK7Speaker"));
  const SpeakerComponent::DeviceParams& device = speaker->getDeviceParams();
  for (int32_t i = 0; i < 2; ++i) {
    MeterBallistics* peak = speaker->getMeters().getHolder(SpeakerMeters::kOutputPeakReductionHolder + i);
    EXPECT_EQ(peak->getLevelParameter(), device.outputPeakReduction[i]);
    // The comparison above would also hold if both pointers were null; this rules that out.
    EXPECT_TRUE(peak->getLevelParameter());
    EXPECT_TRUE(peak->isInverted());
    EXPECT_EQ(peak->getFallTime(), 500.0);
    EXPECT_EQ(speaker->getMeters().getHolder(SpeakerMeters::kOutputRmsReductionHolder + i)->getLevelParameter(),
              device.outputRmsReduction[i]);
  }
  // A K7 has two outputs: the third and fourth holders stay unbound.
  EXPECT_FALSE(speaker->getMeters().getHolder(SpeakerMeters::kOutputPeakReductionHolder + 2)->getLevelParameter());
  MeterBallistics* compressor = speaker->getMeters().getHolder(SpeakerMeters::kCompressorReductionHolder);
  EXPECT_EQ(compressor->getLevelParameter(), device.compressorReduction);
  EXPECT_TRUE(compressor->isInverted());
}

TEST(SpeakerMeters, NamesThatSelectNoOutputMakeNoView) {
  auto k7 = makeSpeaker<DovrinSpeakerComponent>(String("DovrinK7Speaker"));
  // The names below depend on this count: "MeterDisplay3" is refused here only because the speaker
  // has two outputs, while the four-output speaker makes a view for it.
  ASSERT_EQ(k7->getOutputCount(), 2);
  // Numbers below and above the range, a letter in place of the number, no number at all, a
  // trailing space, an unknown name and the empty one.
  for (const char* name : {"MeterDisplay0", "MeterDisplay3", "MeterDisplay9", "MeterDisplayX", "OutMeterDisplay",
                           "MeterDisplay2 ", "Nothing", ""})
    EXPECT_FALSE(MadeView(*k7, name).view) << name;
  // The refused "MeterDisplay3" must not leave its model behind either.
  EXPECT_FALSE(k7->getMeterModel(SpeakerMeters::kOutputModel + 2, false));

  // Twice the same output: two views over one model.
  MadeView first(*k7, "MeterDisplay2"), second(*k7, "MeterDisplay2");
  ASSERT_TRUE(first.control<LevelMeterDisplay>() && second.control<LevelMeterDisplay>());
  EXPECT_NE(first.view.get(), second.view.get());
  EXPECT_EQ(first.control<LevelMeterDisplay>()->getModel(), second.control<LevelMeterDisplay>()->getModel());

  // A scale asked before the main model exists shows none.
  MadeView scale(*k7, "MeterScale");
  // The scale view itself is made; unlike a meter display, it does not create the model it would
  // show.
  ASSERT_TRUE(scale.control<LevelMeterScale>());
  EXPECT_FALSE(scale.control<LevelMeterScale>()->getModel());
}

// Unlike the meter displays, these names give a view even when nothing matches, so the count of
// sources is what tells a hit from a miss. "FilterDisplayOut3" finds one source with four outputs
// and none with two; "FilterDisplayOut" without a number finds none.
TEST(SpeakerMeters, CrossoverDisplaysFindTheirSources) {
  auto four = makeSpeaker<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  auto k7 = makeSpeaker<DovrinSpeakerComponent>(String("DovrinK7Speaker"));
  auto qv = makeSpeaker<QVSpeakerComponent>();
  struct Row {
    SpeakerComponent* speaker;
    const char* name;
    int32_t sources;
  };
  const Row rows[] = {{four.get(), "XOverDisplay", 4},    {k7.get(), "XOverDisplay", 2},
                      {qv.get(), "XOverDisplay", 0},      {four.get(), "FilterDisplayOut3", 1},
                      {k7.get(), "FilterDisplayOut3", 0}, {k7.get(), "FilterDisplayIn", 1},
                      {qv.get(), "FilterDisplayIn", 0},   {four.get(), "FilterDisplayOut", 0}};
  for (const Row& row : rows) {
    MadeView made(*row.speaker, row.name);
    ASSERT_TRUE(made.control<XOverDisplay>()) << row.name;
    EXPECT_EQ(made.control<XOverDisplay>()->countSources(), row.sources) << row.name;
  }
}

TEST(SpeakerMeters, PeakRmsSwitchesTheDeveloperAndOutputModels) {
  auto speaker = makeSpeaker<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  // The views come first because they create the models: the lambda below looks models up without
  // creating them and uses the result unchecked.
  MadeView main(*speaker, "MeterDisplay"), developer(*speaker, "DevMeterDisplay"), out1(*speaker, "MeterDisplay1"),
      compressor(*speaker, "CompLevelMeter");
  auto mode = [&](int32_t which) { return speaker->getMeterModel(which, false)->getFlags() & kModeBits; };
  IParameter* peakRms = speaker->getParams().lookup("peakrms");
  ASSERT_TRUE(peakRms);

  // 0 selects peak and 1 RMS. The developer and output models start in RMS, so this first switch
  // is a real change for them.
  peakRms->setValue(Variant(0), true);
  EXPECT_EQ(mode(SpeakerMeters::kDeveloperModel), kPeak);
  EXPECT_EQ(mode(SpeakerMeters::kOutputModel), kPeak);
  EXPECT_EQ(mode(SpeakerMeters::kMainModel), kPeak);
  EXPECT_EQ(mode(SpeakerMeters::kCompressorLevelModel), kPeak);
  // A model made later gets its creation mode.
  MadeView out2(*speaker, "MeterDisplay2");
  // Made while the switch stands at peak, yet it starts in RMS: the switch acts on models that
  // exist when it changes and is not consulted at creation.
  EXPECT_EQ(mode(SpeakerMeters::kOutputModel + 1), kRms);

  peakRms->setValue(Variant(1), true);
  EXPECT_EQ(mode(SpeakerMeters::kDeveloperModel), kRms);
  EXPECT_EQ(mode(SpeakerMeters::kOutputModel), kRms);
  // The main and compressor models show peak in both positions of the switch.
  EXPECT_EQ(mode(SpeakerMeters::kMainModel), kPeak);
  EXPECT_EQ(mode(SpeakerMeters::kCompressorLevelModel), kPeak);
}

TEST(SpeakerMeters, MeterFollowsTheMainHolderOnceItsModelExists) {
  FakeClock clock;
  int64_t& now = clock.now;
  auto speaker = makeSpeaker<QVSpeakerComponent>();
  IParameter* meter = speaker->getParams().lookup("meter");
  ASSERT_TRUE(meter);
  // The device's level, 0 dB (0.8 on the main scale), as its input meter.
  speaker->getDeviceParams().inputMeter->setNormalized(1.f, false);
  speaker->onIdle();
  EXPECT_EQ(valueOf(meter), 0.0);

  // Asking for this view creates the main model, which the holder needs before the meter can
  // follow.
  MadeView view(*speaker, SpeakerComponent::kMeterView);
  // The clock must move on between idle passes for the meters to take a step.
  now += 20;
  speaker->onIdle();
  EXPECT_NEAR(valueOf(meter), 0.8, 1e-6);
  pump();
}

// The main meter fed by the input meter's value comes to rest on an
// unchanged value (so it asks for no more steps), and a new value is work
// again: the needle takes it at the next step.
TEST(SpeakerMeters, AMainMeterFedByAnUnchangedValueRestsUntilTheValueChanges) {
  FakeClock clock(100000);
  auto speaker = makeSpeaker<QVSpeakerComponent>();
  IParameter* meter = speaker->getParams().lookup("meter");
  ASSERT_TRUE(meter);
  MadeView view(*speaker, SpeakerComponent::kMeterView);
  IParameter* input = speaker->getDeviceParams().inputMeter;
  input->setNormalized(0.f, false);  // silence, as a muted device reports it
  while (speaker->areMetersMoving()) {
    // Bounds the loop on the fake clock, counted from the 100000 it started at, so meters that
    // keep moving fail the test instead of hanging it.
    ASSERT_LT(clock.now, 100000 + 2 * MeterBallistics::kPeakHoldTime) << "the meters never come to rest";
    clock.now += SpeakerComponent::kMeterStepMs;
    speaker->onIdle();
  }
  EXPECT_EQ(valueOf(meter), 0.0);

  input->setNormalized(1.f, false);  // 0 dB, 0.8 on the main scale
  // Asked before any idle pass: the changed input alone must count as work, or a caller that stops
  // stepping resting meters would miss it.
  EXPECT_TRUE(speaker->areMetersMoving());
  clock.now += SpeakerComponent::kMeterStepMs;
  speaker->onIdle();
  EXPECT_NEAR(valueOf(meter), 0.8, 1e-6);
  pump();
}

// The tree's idle pass (what the speaker's item runs) reaches the meters.
TEST(SpeakerMeters, TheRootsIdlePassRunsTheMeters) {
  FakeClock clock;
  int64_t& now = clock.now;
  {
    // The inner block ends the view and the root before the last pump, and while the fake clock is
    // still in place.
    auto root = makeObject<SpeakerRootComponent>(String("QV410"));
    SpeakerComponent* speaker = root->getSpeaker();
    ASSERT_TRUE(speaker);
    (void)speaker->initialize(nullptr);
    IParameter* meter = speaker->getParams().lookup("meter");
    ASSERT_TRUE(meter);
    MadeView view(*speaker, SpeakerComponent::kMeterView);
    speaker->getDeviceParams().inputMeter->setNormalized(1.f, false);  // 0 dB
    now += 20;
    // Only the root is idled here; the speaker must be reached through the tree.
    root->onIdle();
    EXPECT_NEAR(valueOf(meter), 0.8, 1e-6);
    (void)root->terminate();
  }
  pump();
}

#ifdef DOVRIN_ALLOCATOR_HOOKS
// The hooks stay installed, so this flag limits counting to the measured passes. Both variables
// are atomic because allocations on other threads call the hook too.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};
void countAllocation(const volatile void*, size_t) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
// Does nothing, but has to exist: the sanitizer refuses to install the pair when either hook is
// null.
void ignoreFree(const volatile void*) {}
#endif

TEST(SpeakerMeters, PeriodicUpdateAllocatesNothing) {
#ifndef DOVRIN_ALLOCATOR_HOOKS
  GTEST_SKIP() << "allocations are counted through the address sanitizer's allocator";
#else
  // static, so a repeated run in the same process does not install the hooks again. The install
  // call returns 0 when it fails.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&countAllocation, &ignoreFree) != 0;
  ASSERT_TRUE(installed);
  FakeClock clock;
  int64_t& now = clock.now;
  auto speaker = makeSpeaker<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  // The views on a window, so the models tell them of every change.
  NativeView* window = new NativeView;
  window->makeWindow();
  for (const char* name : {"MeterDisplay", "DevMeterDisplay", "MeterDisplay1", "MeterDisplay2", "MeterDisplay3",
                           "MeterDisplay4", "CompLevelMeter"}) {
    // made gives up its reference at the end of each turn; from then on the window keeps the view
    // alive.
    MadeView made(*speaker, name);
    auto native = queryReference<INativeView>(made.view.get());
    ASSERT_TRUE(native) << name;
    window->addView(NativeView::from(native.get()));
  }
  // Proves that a view really listens to the main model. Without observers the passes below would
  // skip the notifications and the count would say little.
  ASSERT_EQ(speaker->getMeterModel(SpeakerMeters::kMainModel, false)->getObserverCount(), 1);
  // Every holder moves: levels rise, then fall over the passes below.
  for (int32_t holder = 0; holder < SpeakerMeters::kHolderCount; ++holder)
    speaker->getMeters().getHolder(holder)->setValue(0.9f, now);
  // One pass and one pump before counting, so allocations that happen only the first time stay out
  // of the measurement.
  speaker->onIdle();
  pump();

  gAllocations = 0;
  gCounting = true;
  // 50 passes of 20 ms make 1000 ms, the whole fall time of the level holders.
  for (int pass = 0; pass < 50; ++pass) {
    now += 20;
    speaker->onIdle();
  }
  // Switched off before the check, since gtest may allocate on its own account.
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  window->release();
  pump();
#endif
}

}  // namespace
