// The meters of a speaker: the display models (made on first demand), the
// reduction holders bound at initialisation, the check of meter packets and
// the periodic step that advances holders and models.

#include "speakers/components/speakermeters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/interpolators/tableinterpolator.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meters/meterscalecurve.h"
#include "params/parameters/paramref.h"
#include "platform/system/kernel/isignalhandler.h"
#include "platform/system/systemlibrary.h"
#include "protocol/protocolrecords.h"
#include "remote/protocol/meterpacketreader.h"

using namespace Korvalis::ZEL;

namespace {

using Point = Core::TableInterpolator::Point;

// Steeper segments give less display room per dB: the main scale spends its lower quarter on 36
// dB, but its upper fifth on just 6. Positions must rise from 0 to 1.
constexpr Point kMainTable[] = {{0.f, -72.f}, {0.25f, -36.f}, {0.5f, -12.f}, {0.8f, 0.f}, {1.f, 6.f}};
constexpr Point kDeveloperTable[] = {{0.f, -72.f}, {0.25f, -32.f}, {0.5f, -12.f}, {0.75f, -6.f}, {1.f, 0.f}};
constexpr Point kCompressorTable[] = {{0.f, -56.f}, {1.f, 0.f}};
// Marks are plain dB values inside the range of their row; their number is given separately in
// meterModelRow and must follow any change here.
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

// The row holds pointers to the static curves and mark arrays, so it can be returned by value.
// Developer and output models both fall through to the last line.
MeterModelRow meterModelRow(int32_t which) {
  if (which == SpeakerMeters::kMainModel) return {-72.f, 6.f, &mainCurve(), kMainMarks, 7, -6.f, 6.f, false};
  if (which == SpeakerMeters::kCompressorLevelModel)
    return {-56.f, 0.f, &compressorCurve(), kCompressorMarks, 5, -12.f, -6.f, false};
  return {-72.f, 0.f, &developerCurve(), kDeveloperMarks, 7, -12.f, -6.f, true};
}

constexpr uint32_t kPeakMode = MeterModelFlags::kBars | MeterModelFlags::kPeakLines;
constexpr uint32_t kRmsMode = MeterModelFlags::kDots;

}  // namespace

// NaN stands for "nothing kept" in kept_ and "no value taken yet" in mainValue_. Every holder is
// made here, which lets the other methods use holders_ without a null check.
SpeakerMeters::SpeakerMeters() : mainValue_(std::numeric_limits<float>::quiet_NaN()) {
  kept_.fill(std::numeric_limits<float>::quiet_NaN());
  for (auto& holder : holders_) holder = makeObject<MeterBallistics>();
}

// The copy refers to the same display models but gets holders of its own, so their motion is
// separate. Kept readings and the last main value are not carried over; they start as NaN.
SpeakerMeters::SpeakerMeters(const SpeakerMeters& other)
    : models_(other.models_), mainValue_(std::numeric_limits<float>::quiet_NaN()) {
  kept_.fill(std::numeric_limits<float>::quiet_NaN());
  for (size_t i = 0; i < holders_.size(); ++i)
    holders_[i] = ObjectReference<MeterBallistics>::adopt(new MeterBallistics(*other.holders_[i]));
}

// Resetting by hand fixes the order, models before holders, whatever the order of the members.
SpeakerMeters::~SpeakerMeters() {
  for (auto& model : models_) model.reset();
  for (auto& holder : holders_) holder.reset();
}

// The range check makes this the accessor for indices that come from outside; feedHolder relies on
// the null.
MeterBallistics* SpeakerMeters::getHolder(int32_t holder) const {
  return holder >= 0 && holder < kHolderCount ? holders_[holder].get() : nullptr;
}

// For the compressor's range of -56 to 0, -14 dB gives 42 / 56 = 0.75 before the curve. Levels
// outside the range stick to its ends.
double SpeakerMeters::modelPosition(const MeterDisplayModel& model, double dB) {
  const double p = std::clamp((dB - model.getMinimum()) * model.getInverseSpan(), 0.0, 1.0);
  const MeterScaleCurve* curve = model.getScaleCurve();
  return curve ? curve->toDisplay(p) : p;
}

// The threshold is 10 to the power of -7.2, where the formula itself reaches -144 dB, so the floor
// joins without a jump and zero or negative values never reach the logarithm. A value of 1 gives 0
// dB, 0.5 about -6 dB.
double SpeakerMeters::levelToDb(double value) { return value < 6.309573444802e-8 ? -144.0 : 20.0 * std::log10(value); }

// The caller passes the current number of outputs, and an output index beyond it is refused even
// if its model was made earlier. An existing model is returned as it is, without setting flags,
// range or curve again.
MeterDisplayModel* SpeakerMeters::getModel(int32_t which, int32_t outputs, bool create) {
  if (which < 0 || which >= kModelCount) return nullptr;
  if (which >= kOutputModel && which < kOutputModel + kMaxOutputs && which - kOutputModel >= outputs) return nullptr;
  if (models_[which] || !create) return models_[which].get();

  auto model = makeObject<MeterDisplayModel>();
  (void)model->setStandardChannelLayout();
  const MeterModelRow row = meterModelRow(which);
  model->setLevels(row.warning, row.clip);
  const uint32_t mode = row.rms ? kRmsMode : kPeakMode;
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
    // modelOf holds the reverse of this mapping, so the two must change together.
    first = kOutputMeterHolder + (which - kOutputModel) * 2;
    second = first + 1;
  }
  // Channel numbers follow the order level, peak for each holder in turn, so a stereo pair of
  // holders fills 0 to 3.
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
  models_[which] = model;
  return models_[which].get();
}

// The array references accept only arrays of exactly kMaxOutputs entries, and the loop is capped
// at that size, so a larger output count cannot read past them.
void SpeakerMeters::bindReductions(IParameter* const (&peak)[kMaxOutputs], IParameter* const (&rms)[kMaxOutputs],
                                   IParameter* compressor, int32_t outputs) {
  for (int32_t i = 0; i < std::min(outputs, kMaxOutputs); ++i) {
    holders_[kOutputPeakReductionHolder + i]->setLevelParameter(peak[i]);
    holders_[kOutputRmsReductionHolder + i]->setLevelParameter(rms[i]);
  }
  holders_[kCompressorReductionHolder]->setLevelParameter(compressor);
  // Covers the compressor, peak and RMS reduction holders in one run, which holds only while their
  // constants stay together below kDeveloperMeterHolder. It also includes outputs that were not
  // bound above.
  for (int32_t holder = kCompressorReductionHolder; holder < kDeveloperMeterHolder; ++holder) {
    holders_[holder]->setInverted(true);
    holders_[holder]->setFallTime(0.5);
  }
}

// --- meter packets ---------------------------------------------------------------------

bool SpeakerMeters::readValues(const MeterPacket& packet, float* values, int32_t& count) {
  // Set before any check, so a packet refused by its header leaves no old count behind.
  count = 0;
  const uint32_t code = packet.header.code;
  // Packets of another kind are simply not for this method and do not count as refused.
  if (code != kPacketBM && code != kPacketSM) return false;
  const int32_t fits = code == kPacketSM ? kMeterValueBytes / 2 : kMeterValueBytes;
  // Size and counts are checked before the reader touches the values; a kPacketSM packet may carry
  // only half as many values as a kPacketBM one.
  if (packet.header.size != sizeof(MeterPacket) || packet.valueCount > fits || packet.groupCount > kMaxMeterGroups) {
    ++refusedPackets_;
    return false;
  }
  if (!MeterPacketReader::getNormalizedValues(values, kMaxValues, packet, count)) {
    ++refusedPackets_;
    return false;
  }
  ++acceptedPackets_;
  return true;
}

// Holder offset 5 among the outputs belongs to output 5 / 2 = 2. Reduction holders have no model
// and give -1.
int32_t SpeakerMeters::modelOf(int32_t holder) {
  if (holder == kMainMeterHolder) return kMainModel;
  if (holder == kDeveloperMeterHolder || holder == kDeveloperMeterHolder + 1) return kDeveloperModel;
  if (holder == kCompressorLevelHolder) return kCompressorLevelModel;
  if (holder >= kOutputMeterHolder && holder < kOutputMeterHolder + 2 * kMaxOutputs)
    return kOutputModel + (holder - kOutputMeterHolder) / 2;
  return -1;
}

// A holder with a model is shown when that model has observers. A reduction holder has none, so
// the observers of its level parameter decide.
bool SpeakerMeters::isShown(int32_t holder) const {
  if (holder < 0 || holder >= kHolderCount) return false;
  const int32_t model = modelOf(holder);
  if (model >= 0) return models_[model] && models_[model]->getObserverCount() > 0;
  IParameter* level = holders_[holder]->getLevelParameter();
  if (!level) return false;
  auto subject = queryReference<ISubject>(level);
  return subject && GetSignalHandler()->hasObservers(subject.get());
}

// A shown holder gets the position through its ballistics. For a hidden one the newest reading is
// kept for stepHolder and written straight to the level parameter, so it needs no timer steps
// while nobody looks. A NaN position or a bad index is ignored.
void SpeakerMeters::feedHolder(int32_t holder, double position, int64_t now) {
  MeterBallistics* h = getHolder(holder);
  if (!h || std::isnan(position)) return;
  if (isShown(holder)) {
    // An older kept reading must go, or the next stepHolder would put it over this newer one.
    kept_[holder] = std::numeric_limits<float>::quiet_NaN();
    h->setValue(static_cast<float>(position), now);
    return;
  }
  // Without a level parameter (no model yet) a reading has no scale to be
  // kept in: whoever makes the model feeds it anew.
  IParameter* level = h->getLevelParameter();
  if (!level) return;
  kept_[holder] = static_cast<float>(position);
  ParamRef(level).setDisplayNormalized(position, false);
}

// Hidden holders stand still. When one becomes visible, its kept reading is applied once, before
// the timer step, and then cleared.
void SpeakerMeters::stepHolder(int32_t holder, int64_t now) {
  if (!isShown(holder)) return;
  MeterBallistics* h = holders_[holder].get();
  if (!std::isnan(kept_[holder])) {
    // Shown since the reading came: its ballistics start from it.
    h->setValue(kept_[holder], now);
    kept_[holder] = std::numeric_limits<float>::quiet_NaN();
  }
  h->onTimer(now);
}

// The flag is set even when the position is then ignored as NaN. From here on isMainFedByValue is
// false and the input meter's value no longer drives the needle.
void SpeakerMeters::feedMainFromPacket(double position, int64_t now) {
  mainFromPackets_ = true;
  feedHolder(kMainMeterHolder, position, now);
}

// --- the timer step --------------------------------------------------------------------

bool SpeakerMeters::isMainFedByValue(const IParameter* inputMeter) const {
  return !mainFromPackets_ && inputMeter && models_[kMainModel];
}

// An unchanged value is still taken while the needle moves, so a steady level goes on holding it;
// once it rests, repeated values are skipped.
bool SpeakerMeters::takesMainValue(const IParameter* inputMeter) const {
  if (!isMainFedByValue(inputMeter)) return false;
  // NaN never equals: the first value is always taken.
  return inputMeter->getNormalized() != mainValue_ || holders_[kMainMeterHolder]->isMoving();
}

// The raw value is remembered for the comparison in takesMainValue and isMoving, while the
// position is what the needle shows.
void SpeakerMeters::feedMainFromValue(float value, double position, int64_t now) {
  mainValue_ = value;
  feedHolder(kMainMeterHolder, position, now);
}

// A new input value counts as movement even before it is fed. A shown holder with a kept reading
// counts too, because it still needs a step to apply it.
bool SpeakerMeters::isMoving(const IParameter* inputMeter) const {
  if (isMainFedByValue(inputMeter) && inputMeter->getNormalized() != mainValue_) return true;
  for (int32_t holder = 0; holder < kHolderCount; ++holder)
    if ((holders_[holder]->isMoving() || !std::isnan(kept_[holder])) && isShown(holder)) return true;
  return false;
}

// Expects outputs to be at most kMaxOutputs, as the indices are not capped here. Feed the main
// value beforehand, so that the returned main position belongs to this pass; it is 0 without a
// main model.
double SpeakerMeters::advance(int32_t outputs, int64_t now) {
  for (int32_t i = 0; i < outputs; ++i) {
    if (MeterDisplayModel* model = models_[kOutputModel + i].get()) model->pollValues();
    stepHolder(kOutputPeakReductionHolder + i, now);
    stepHolder(kOutputRmsReductionHolder + i, now);
  }
  for (int32_t which : {kMainModel, kDeveloperModel, kCompressorLevelModel})
    if (MeterDisplayModel* model = models_[which].get()) model->pollValues();
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < outputs; ++i) stepHolder(kOutputMeterHolder + i * 2 + j, now);
  constexpr int32_t kLast[] = {kDeveloperMeterHolder, kDeveloperMeterHolder + 1, kMainMeterHolder,
                               kCompressorLevelHolder, kCompressorReductionHolder};
  for (int32_t holder : kLast) stepHolder(holder, now);
  return models_[kMainModel] ? ParamRef(holders_[kMainMeterHolder]->getLevelParameter()).getDisplayNormalized() : 0.0;
}

// Walks the model indices from kDeveloperModel to the last output and passes over models not made
// yet; those start in the mode of their row when getModel makes them.
void SpeakerMeters::applyPeakRmsMode(bool rms) {
  const uint32_t mode = rms ? kRmsMode : kPeakMode;
  for (int32_t which = kDeveloperModel; which < kOutputModel + kMaxOutputs; ++which) {
    MeterDisplayModel* model = models_[which].get();
    if (!model) continue;
    model->setFlags((model->getFlags() & ~(kPeakMode | kRmsMode)) | mode);
    // Changing the flags is followed by a range notice, so that observers of the model learn of
    // the new mode.
    model->notifyObservers(MeterDisplayModel::kRangeChanged);
  }
}
