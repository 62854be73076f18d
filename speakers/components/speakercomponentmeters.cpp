// The meter machinery of SpeakerComponent: the display models (made on
// first demand), the reduction holders bound at initialisation and the
// periodic update that advances holders and models.

#include <algorithm>

#include "base/interpolators/tableinterpolator.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meters/meterscalecurve.h"
#include "params/parameters/paramref.h"
#include "platform/system/kernel/systemclock.h"
#include "speakers/components/speakercomponent.h"

namespace {

using Point = Core::TableInterpolator::Point;

// Each point pairs a display position from 0 to 1 with a level in dB. The first and last levels
// equal the minimum and maximum of the matching row in meterModelRow, so change them together.
constexpr Point kMainTable[] = {{0.f, -72.f}, {0.25f, -36.f}, {0.5f, -12.f}, {0.8f, 0.f}, {1.f, 6.f}};
constexpr Point kDeveloperTable[] = {{0.f, -72.f}, {0.25f, -32.f}, {0.5f, -12.f}, {0.75f, -6.f}, {1.f, 0.f}};
constexpr Point kCompressorTable[] = {{0.f, -56.f}, {1.f, 0.f}};
// The lengths of the mark arrays (7, 7 and 5) are repeated by hand as markCount in meterModelRow;
// a shorter array needs a smaller count there, or the marks are read past their end.
constexpr float kMainMarks[] = {-60.f, -36.f, -24.f, -12.f, -6.f, 0.f, 6.f};
constexpr float kDeveloperMarks[] = {-48.f, -36.f, -24.f, -12.f, -9.f, -6.f, -3.f};
constexpr float kCompressorMarks[] = {-48.f, -36.f, -24.f, -12.f, -6.f};

/// One row of the model table: range, curve, marks, thresholds, mode.
struct MeterModelRow {
  float minimum;
  float maximum;
  const Core::TableInterpolator* curve;
  const float* marks;
  int32_t markCount;
  float warning;
  float clip;
  bool rms;
};

// The function-local static is built on the first call and stays until the program ends, so the
// address that a row passes to a model remains valid.
const Core::TableInterpolator& mainCurve() {
  static const Core::TableInterpolator curve(5, kMainTable);
  return curve;
}
const Core::TableInterpolator& developerCurve() {
  static const Core::TableInterpolator curve(5, kDeveloperTable);
  return curve;
}
const Core::TableInterpolator& compressorCurve() {
  static const Core::TableInterpolator curve(2, kCompressorTable);
  return curve;
}

// Anything that is neither the main nor the compressor model gets the last row, so the developer
// model and the outputs share one scale, the only one that starts in RMS mode.
MeterModelRow meterModelRow(int32_t which) {
  if (which == SpeakerComponent::kMainModel) return {-72.f, 6.f, &mainCurve(), kMainMarks, 7, -6.f, 6.f, false};
  if (which == SpeakerComponent::kCompressorLevelModel)
    return {-56.f, 0.f, &compressorCurve(), kCompressorMarks, 5, -12.f, -6.f, false};
  return {-72.f, 0.f, &developerCurve(), kDeveloperMarks, 7, -12.f, -6.f, true};
}

constexpr uint32_t kPeakMode = MeterModelFlags::kBars | MeterModelFlags::kPeakLines;
constexpr uint32_t kRmsMode = MeterModelFlags::kDots;

}  // namespace

// Scales dB linearly into the model's range, clamps to 0..1 and then bends the result through the
// scale curve if there is one. In a range of -72 to 6, -33 dB gives 39 / 78 = 0.5 before the
// curve.
double SpeakerComponent::modelPosition(const MeterDisplayModel& model, double dB) {
  const double p = std::clamp((dB - model.getMinimum()) * model.getInverseSpan(), 0.0, 1.0);
  const MeterScaleCurve* curve = model.getScaleCurve();
  return curve ? curve->toDisplay(p) : p;
}

// Returns null for an index out of range, for an output the speaker does not have, and for a model
// not yet made when create is false. Making a model also ties its channels to the holders, so a
// holder of level or peak has no parameters to write to before this.
MeterDisplayModel* SpeakerComponent::getMeterModel(int32_t which, bool create) {
  if (which < 0 || which >= kMeterModelCount) return nullptr;
  if (which >= kOutputModel && which < kOutputModel + kMaxOutputs && which - kOutputModel >= getOutputCount())
    return nullptr;
  if (models_[which] || !create) return models_[which].get();

  auto model = makeObject<MeterDisplayModel>();
  (void)model->setStandardChannelLayout();
  const MeterModelRow row = meterModelRow(which);
  model->setLevels(row.warning, row.clip);
  const uint32_t mode = row.rms ? kRmsMode : kPeakMode;
  // Both modes are cleared before one is set, and the model's other flags stay as they were.
  model->setFlags((model->getFlags() & ~(kPeakMode | kRmsMode)) | mode);

  int32_t first = -1;
  int32_t second = -1;
  if (which == kMainModel) {
    first = kMainMeterHolder;
  } else if (which == kDeveloperModel) {
    first = kDeveloperMeterHolder;
    second = kDeveloperMeterHolder + 1;
  } else if (which == kCompressorLevelModel) {
    first = kCompressorLevelHolder;
  } else {
    // Outputs own two neighbouring holders each: the third output (which - kOutputModel = 2) takes
    // offsets 4 and 5.
    first = kOutputMeterHolder + (which - kOutputModel) * 2;
    second = first + 1;
  }
  // The role counts on across both holders: the first gets channels 0 (level) and 1 (peak), the
  // second 2 and 3. A model with one holder ends up with two channels.
  int32_t role = 0;
  for (int32_t holder : {first, second}) {
    if (holder < 0) continue;
    MeterBallistics* h = holders_[holder].get();
    ObjectReference<IParameter> level = model->createChannel(role++);
    ObjectReference<IParameter> peak = model->createChannel(role++);
    h->setLevelParameter(level.get());
    h->setPeakParameter(peak.get());
    h->setFallTime(1.0);
  }
  model->setRange(row.minimum, row.maximum);
  model->setInterpolator(row.curve);
  (void)model->setScaleMarks(row.marks, row.markCount);
  // The model is stored only once it is fully set up; the caller gets a plain pointer while
  // models_ keeps the reference.
  models_[which] = model;
  return models_[which].get();
}

// Reads the parameters out of device_, so these must be bound before this runs.
void SpeakerComponent::bindReductionHolders() {
  for (int32_t i = 0; i < getOutputCount(); ++i) {
    holders_[kOutputPeakReductionHolder + i]->setLevelParameter(device_.outputPeakReduction[i]);
    holders_[kOutputRmsReductionHolder + i]->setLevelParameter(device_.outputRmsReduction[i]);
  }
  holders_[kCompressorReductionHolder]->setLevelParameter(device_.compressorReduction);
  // This relies on the order of the holder constants: the reduction holders must lie together from
  // kCompressorReductionHolder up to, but not including, kDeveloperMeterHolder.
  for (int32_t holder = kCompressorReductionHolder; holder < kDeveloperMeterHolder; ++holder) {
    holders_[holder]->setInverted(true);
    holders_[holder]->setFallTime(0.5);
  }
}

double SpeakerComponent::mainMeterPosition(double level) {
  const MeterDisplayModel* model = models_[kMainModel].get();
  // Before the main model exists there is no range to convert into, so the level comes back
  // unchanged.
  return model ? modelPosition(*model, levelToDb(level)) : level;
}

bool SpeakerComponent::areMetersMoving() const {
  // While the main meter lives on the input meter's value, it needs feeding on every pass and
  // counts as moving even when the needle stands still.
  if (!mainMeterFromPackets_ && device_.inputMeter && models_[kMainModel]) return true;
  return std::any_of(holders_.begin(), holders_.end(),
                     [](const ObjectReference<MeterBallistics>& holder) { return holder && holder->isMoving(); });
}

// One time stamp serves the whole pass. The main level is fed first, then models are polled and
// holders stepped, and meter_ is written last so that it shows the position of this pass.
void SpeakerComponent::onIdle() {
  const int64_t now = SystemClock::now();
  // A device that sends no grouped meter packets (the simulator) tells its
  // level only as the input meter's value; once grouped packets feed the
  // main meter, they alone do, so the two never fight over the needle.
  // Fed every pass, a steady level holds the needle where it is.
  if (!mainMeterFromPackets_ && device_.inputMeter && models_[kMainModel])
    feedHolder(kMainMeterHolder, mainMeterPosition(device_.inputMeter->getNormalized()), now);
  const int32_t outputs = getOutputCount();
  for (int32_t i = 0; i < outputs; ++i) {
    if (MeterDisplayModel* model = models_[kOutputModel + i].get()) model->pollValues();
    holders_[kOutputPeakReductionHolder + i]->onTimer(now);
    holders_[kOutputRmsReductionHolder + i]->onTimer(now);
  }
  for (int32_t which : {kMainModel, kDeveloperModel, kCompressorLevelModel})
    if (MeterDisplayModel* model = models_[which].get()) model->pollValues();
  // The first holder of each output is stepped before any second one: with two outputs the offsets
  // run 0, 2, 1, 3.
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < outputs; ++i) holders_[kOutputMeterHolder + i * 2 + j]->onTimer(now);
  constexpr int32_t kLast[] = {kDeveloperMeterHolder, kDeveloperMeterHolder + 1, kMainMeterHolder,
                               kCompressorLevelHolder, kCompressorReductionHolder};
  for (int32_t holder : kLast) holders_[holder]->onTimer(now);
  if (meter_) {
    // The main holder receives its level parameter when the main model is made, hence the test of
    // the model before that parameter is read.
    const double position =
        models_[kMainModel] ? ParamRef(holders_[kMainMeterHolder]->getLevelParameter()).getDisplayNormalized() : 0.0;
    meter_->setValue(Variant(position), false);
  }
}
