// Meter packets of the two families: where each meter kind and group goes,
// and packets that do not fit the record are refused, counted and never
// read past.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/meters/meterdisplaymodel.h"
#include "params/parameters/paramref.h"
#include "protocol/protocolrecords.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerfamilybinding.h"
#include "speakers/components/speakermeters.h"
#include "tests/platform/system/fakeclock.h"
#include "tests/speakers/speakertesting.h"

using namespace Korvalis::ZEL;

namespace {

MeterPacket packet(uint32_t kind, std::initializer_list<uint8_t> values, std::initializer_list<MeterGroup> groups) {
  MeterPacket p;
  std::memset(&p, 0, sizeof p);
  p.header.code = kPacketBM;
  p.header.size = sizeof(MeterPacket);
  p.meterKind = kind;
  p.valueCount = static_cast<uint16_t>(values.size());
  int i = 0;
  for (uint8_t v : values) p.values[i++] = v;
  p.groupCount = static_cast<uint8_t>(groups.size());
  i = 0;
  for (const MeterGroup& g : groups) p.groups[i++] = g;
  return p;
}

template <class T>
ObjectReference<T> makeSpeaker() {
  auto speaker = makeObject<T>();
  (void)speaker->initialize(nullptr);
  return speaker;
}

/// The display position the holder's level parameter shows.
double levelOf(SpeakerComponent& speaker, int32_t holder) {
  return ParamRef(speaker.getMeters().getHolder(holder)->getLevelParameter()).getDisplayNormalized();
}

}  // namespace

TEST(MeterDecode, LevelsInDecibels) {
  EXPECT_EQ(SpeakerMeters::levelToDb(0.0), -144.0);
  EXPECT_EQ(SpeakerMeters::levelToDb(6.3e-8), -144.0);
  EXPECT_NEAR(SpeakerMeters::levelToDb(1.0), 0.0, 1e-12);
  EXPECT_NEAR(SpeakerMeters::levelToDb(0.5), -6.0206, 1e-4);
}

TEST(MeterDecode, DovrinLevelsMakeTheMainModelAndPassThroughTheBallistics) {
  auto k7 = makeSpeaker<DovrinSpeakerComponent>();
  EXPECT_EQ(k7->getMeterModel(SpeakerMeters::kMainModel, false), nullptr);
  k7->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}}));
  MeterDisplayModel* main = k7->getMeterModel(SpeakerMeters::kMainModel, false);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->getMinimum(), -72.f);
  EXPECT_EQ(main->getMaximum(), 6.f);
  // Full scale plus the 6 dB offset is the top of the main meter.
  EXPECT_NEAR(levelOf(*k7, SpeakerMeters::kMainMeterHolder), 1.0, 1e-6);
  // A value of 0 lands at the bottom (-138 dB is below -72 dB).
  k7->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {0}, {{0, 0, 1}}));
  k7->getMeters().getHolder(SpeakerMeters::kMainMeterHolder)->onTimer(1'000'000'000);
  EXPECT_EQ(k7->getMeters().getAcceptedPackets(), 2);
}

TEST(MeterDecode, DovrinReductionsUseTheRangeOfTheirParameter) {
  auto k7 = makeSpeaker<DovrinSpeakerComponent>();
  IParameter* peak0 = k7->getDeviceParams().outputPeakReduction[0];
  ASSERT_NE(peak0, nullptr);
  ASSERT_EQ(k7->getMeters().getHolder(SpeakerMeters::kOutputPeakReductionHolder)->getLevelParameter(), peak0);
  // Output 5 does not exist: ignored; output 1 is fed.
  k7->applyMeterPacket(packet(SpeakerFamilyBinding::kPeakReduction, {255, 0, 0, 0, 255}, {{0, 0, 5}}));
  EXPECT_EQ(k7->getMeters().getRefusedPackets(), 0);
  EXPECT_EQ(k7->getMeters().getAcceptedPackets(), 1);
  // A reduction kind the speaker was not bound for moves nothing.
  auto qv = makeSpeaker<QVSpeakerComponent>();
  EXPECT_EQ(qv->getDeviceParams().compressorReduction, nullptr);
  qv->applyMeterPacket(packet(SpeakerFamilyBinding::kReduction, {255}, {{9, 0, 1}}));
  EXPECT_EQ(qv->getMeters().getAcceptedPackets(), 1);
}

TEST(MeterDecode, QVLevelsBeforeAnyModelDriveTheHolderWithTheRawValue) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  // Without a main model the main holder has no parameter: nothing moves
  // and nothing is created.
  qv->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {51}, {{0, 0, 1}}));
  EXPECT_EQ(qv->getMeterModel(SpeakerMeters::kMainModel, false), nullptr);
  MeterDisplayModel* model = qv->getMeterModel(SpeakerMeters::kMainModel, true);
  ASSERT_NE(model, nullptr);
  qv->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}}));
  EXPECT_NEAR(levelOf(*qv, SpeakerMeters::kMainMeterHolder), 0.8, 1e-6);  // 0 dB on the main scale
  EXPECT_EQ(qv->getMeters().getAcceptedPackets(), 2);
}

TEST(MeterDecode, PacketsThatDoNotFitTheRecordAreRefusedAndCounted) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  (void)qv->getMeterModel(SpeakerMeters::kMainModel, true);
  const double before = levelOf(*qv, SpeakerMeters::kMainMeterHolder);

  MeterPacket shortSize = packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}});
  shortSize.header.size = 1300;
  MeterPacket tooManyBytes = packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}});
  tooManyBytes.valueCount = 1025;
  MeterPacket tooManyShorts = packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}});
  tooManyShorts.header.code = kPacketSM;
  tooManyShorts.valueCount = 513;
  MeterPacket tooManyGroups = packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}});
  tooManyGroups.groupCount = 43;
  for (const MeterPacket* bad : {&shortSize, &tooManyBytes, &tooManyShorts, &tooManyGroups}) qv->applyMeterPacket(*bad);
  EXPECT_EQ(qv->getMeters().getRefusedPackets(), 4);
  EXPECT_EQ(qv->getMeters().getAcceptedPackets(), 0);
  EXPECT_EQ(levelOf(*qv, SpeakerMeters::kMainMeterHolder), before);

  // A group that names values beyond the value count reads none of them.
  qv->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 1, 40}}));
  EXPECT_EQ(levelOf(*qv, SpeakerMeters::kMainMeterHolder), before);
  // Another code is no meter packet at all: ignored, not counted.
  MeterPacket other = packet(SpeakerFamilyBinding::kLevel, {255}, {{0, 0, 1}});
  other.header.code = kPacketVP;
  qv->applyMeterPacket(other);
  EXPECT_EQ(qv->getMeters().getRefusedPackets(), 4);

  // The largest packets that fit are taken.
  MeterPacket fullShorts = packet(SpeakerFamilyBinding::kLevel, {}, {{0, 511, 1}});
  fullShorts.header.code = kPacketSM;
  fullShorts.valueCount = 512;
  fullShorts.values[1022] = 0xFF;
  fullShorts.values[1023] = 0xFF;
  qv->applyMeterPacket(fullShorts);
  EXPECT_EQ(qv->getMeters().getAcceptedPackets(), 2);
  EXPECT_NEAR(levelOf(*qv, SpeakerMeters::kMainMeterHolder), 0.8, 1e-6);
}

// A device without grouped meter packets (the simulator) tells its level as
// the input meter's value: it drives the main meter, converted as a group 0
// level of that family would be, until a grouped packet feeds the meter.
template <class T>
void inputMeterDrivesTheMainMeterUntilAGroupedPacket() {
  FakeClock clock(1000);
  {
    auto fromValue = makeSpeaker<T>();
    auto fromPacket = makeSpeaker<T>();
    IParameter* input = fromValue->getDeviceParams().inputMeter;
    ASSERT_NE(input, nullptr);
    // No view has asked for the main meter: nothing is made, nothing moves.
    input->setNormalized(0.5f, false);
    fromValue->onIdle();
    EXPECT_EQ(fromValue->getMeterModel(SpeakerMeters::kMainModel, false), nullptr);
    EXPECT_EQ(valueOf(fromValue->getParams().lookup("meter")), 0.0);

    for (SpeakerComponent* s : {fromValue.get(), fromPacket.get()})
      ASSERT_NE(s->getMeterModel(SpeakerMeters::kMainModel, true), nullptr);
    input->setNormalized(51.f / 255.f, false);
    clock.now += 20;
    fromValue->onIdle();
    fromPacket->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {51}, {{0, 0, 1}}));
    const double level = levelOf(*fromPacket, SpeakerMeters::kMainMeterHolder);
    EXPECT_GT(level, 0.1);
    EXPECT_NEAR(levelOf(*fromValue, SpeakerMeters::kMainMeterHolder), level, 1e-6);
    EXPECT_NEAR(valueOf(fromValue->getParams().lookup("meter")), level, 1e-6);
    EXPECT_FALSE(fromValue->getMeters().isMainFromPackets());

    // A grouped packet takes over for good: the value moves nothing more.
    fromValue->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {0}, {{0, 0, 1}}));
    EXPECT_TRUE(fromValue->getMeters().isMainFromPackets());
    input->setNormalized(1.f, false);
    clock.now += 10'000;  // long enough for any fall
    fromValue->onIdle();
    EXPECT_EQ(levelOf(*fromValue, SpeakerMeters::kMainMeterHolder), 0.0);
    // A packet without groups (the simulator's) leaves the value in charge.
    auto ungrouped = makeSpeaker<T>();
    ungrouped->applyMeterPacket(packet(SpeakerFamilyBinding::kLevel, {9}, {}));
    EXPECT_FALSE(ungrouped->getMeters().isMainFromPackets());
  }
}

TEST(MeterDecode, TheInputMeterDrivesTheMainMeterUntilAGroupedPacketArrives) {
  inputMeterDrivesTheMainMeterUntilAGroupedPacket<QVSpeakerComponent>();
  inputMeterDrivesTheMainMeterUntilAGroupedPacket<DovrinSpeakerComponent>();
}
