/*
 * Holds what a meter view shows: range, flags, parameters by role and row, loudness parameters,
 * and the scale curve and level formatter they share. Rows come first through setRowCount, then
 * createChannel or bindChannel fills row 0 of a role using the current range. pollValues compares
 * the parameters with stored copies and tells the observers once if something differs. cacheKey
 * writes the settings of the scale as text, so that equal settings can be recognised.
 */
#include "dsp/meters/meterdisplaymodel.h"

#include <bit>
#include <cinttypes>
#include <typeinfo>

#include "base/interpolators/tableinterpolator.h"
#include "core/text/cstring.h"
#include "params/components/paramcontainer.h"
#include "params/parameters/floatparam.h"

DEFINE_CLASS(MeterDisplayModel, Object, "MeterDisplayModel");

namespace {

// Raw bits keep values apart that a rounded decimal text could merge.
uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }

/// The content of an interpolator: its class, name, range and shape factor,
/// then its breakpoints (a table) or its values at nine positions (any other
/// kind, whose shape follows from state the base does not show).
void appendInterpolatorKey(CString& out, const Core::Interpolator* interpolator) {
  if (!interpolator) {
    out.append("0");
    return;
  }
  const char* name = interpolator->getName();
  // typeid on the dereferenced pointer names the actual class, so two kinds with equal name and
  // range still get different keys.
  out.appendFormatted("%s/%s/%08" PRIx32 "/%08" PRIx32 "/%08" PRIx32, typeid(*interpolator).name(), name ? name : "",
                      bitsOf(interpolator->getMin()), bitsOf(interpolator->getMax()),
                      bitsOf(interpolator->getFactor()));
  if (auto* table = dynamic_cast<const Core::TableInterpolator*>(interpolator)) {
    // The count precedes the points and tells how many pairs follow.
    out.appendFormatted("/t%d", table->getCount());
    for (int i = 0; i < table->getCount(); i++)
      out.appendFormatted(",%08" PRIx32 ":%08" PRIx32, bitsOf(table->getPoints()[i].position),
                          bitsOf(table->getPoints()[i].value));
    return;
  }
  out.append("/s");
  // Samples at 0, 0.125, 0.25 and so on up to 1.
  for (int i = 0; i <= 8; i++) out.appendFormatted(",%08" PRIx32, bitsOf(interpolator->getValue(i / 8.f)));
}

}  // namespace

MeterDisplayModel::MeterDisplayModel()
    : scaleCurve_(ObjectReference<MeterScaleCurve>::adopt(new MeterScaleCurve(this))),
      levelFormatter_(ObjectReference<LevelTextFormatter>::adopt(new LevelTextFormatter)) {
  updateFloor();
}

// The copy refers to the same parameters but gets its own curve and formatter, since the curve is
// tied to the model passed to it; their settings are carried over below. Observers are not copied.
MeterDisplayModel::MeterDisplayModel(const MeterDisplayModel& other)
    : Object(other),
      owner_(other.owner_),
      reduction_(other.reduction_),
      flags_(other.flags_),
      minimum_(other.minimum_),
      maximum_(other.maximum_),
      span_(other.span_),
      inverseSpan_(other.inverseSpan_),
      warningLevel_(other.warningLevel_),
      clipLevel_(other.clipLevel_),
      channelCount_(other.channelCount_),
      scaleCurve_(ObjectReference<MeterScaleCurve>::adopt(new MeterScaleCurve(this))),
      levelFormatter_(ObjectReference<LevelTextFormatter>::adopt(new LevelTextFormatter)) {
  for (int32_t r = 0; r < kRoleCount; r++) {
    values_[r] = other.values_[r];
    stored_[r] = other.stored_[r];
  }
  for (int32_t i = 0; i < kLoudnessCount; i++) {
    loudness_[i] = other.loudness_[i];
    storedLoudness_[i] = other.storedLoudness_[i];
  }
  scaleCurve_->setInterpolator(other.scaleCurve_->getInterpolator());
  const Core::Vector<float>& marks = other.scaleCurve_->getCustomMarks();
  scaleCurve_->setCustomMarks(marks.getItems(), marks.count());
  levelFormatter_->setFloor(other.levelFormatter_->getFloor());
  levelFormatter_->setDecimals(other.levelFormatter_->getDecimals());
}

// The curve was built with a pointer to this model and, being reference counted, can outlive it,
// so it is detached while the model still exists.
MeterDisplayModel::~MeterDisplayModel() { scaleCurve_->detach(); }

void MeterDisplayModel::updateFloor() {
  // The formatter prints minus infinity at or below its floor, so outside loudness mode the bottom
  // of the range reads as silence.
  levelFormatter_->setFloor(hasFlag(MeterModelFlags::kLoudness) ? LevelTextFormatter::kDefaultFloor : minimum_);
}

void MeterDisplayModel::setRange(float min, float max) {
  minimum_ = min;
  maximum_ = max;
  span_ = max - min;
  // A range of -60 to 0 gives a span of 60 and an inverse of 1/60; an empty or reversed range
  // gives 0 instead of dividing by zero or turning negative.
  inverseSpan_ = span_ > 0.f ? 1.f / span_ : 0.f;
  updateFloor();
}

void MeterDisplayModel::setFlags(uint32_t flags) {
  flags_ = flags;
  // The floor depends on the loudness flag as well as on the range, so both setters refresh it.
  updateFloor();
}

bool MeterDisplayModel::setRowCount(int32_t rows) {
  if (rows < 0) rows = 0;
  // Capacity is reserved for all roles before the first row is added, so a failed allocation
  // returns with the row counts unchanged and the roles still of equal length.
  for (auto& role : values_)
    if (role.count() < rows && !role.setCapacity(rows)) return false;
  for (auto& role : values_) {
    while (role.count() > rows) role.removeLast();
    while (role.count() < rows) (void)role.add(ObjectReference<IParameter>());  // capacity reserved above
  }
  return true;
}

bool MeterDisplayModel::setStandardChannelLayout() {
  channelCount_ = 1;
  return setRowCount(1);
}

ObjectReference<IParameter> MeterDisplayModel::createChannel(int32_t role) {
  if (role < 0 || role >= kRoleCount) return {};
  // An occupied row 0 yields nothing, so this does not replace a parameter; bindChannel does.
  if (values_[kBar].count() > 0 && getChannel(role, 0)) return {};
  ObjectReference<IParameter> parameter = createParameter(FloatParam::kClassInfo.getClassUID());
  if (!parameter || !bindChannel(role, parameter.get())) return {};
  return parameter;
}

bool MeterDisplayModel::bindChannel(int32_t role, IParameter* parameter) {
  // The bar role's row count tells whether a layout has been set; without rows nothing can be
  // bound.
  if (role < 0 || role >= kRoleCount || values_[kBar].count() == 0) return false;
  if (values_[role].count() == 0 && !values_[role].add(ObjectReference<IParameter>())) return false;
  if (parameter) {
    // A curve or formatter the parameter already has is kept.
    if (!parameter->getCurve()) parameter->setCurve(scaleCurve_->asCurve());
    if (!parameter->getFormatter() && (role == kPeakLine || role == kDotPeakLine))
      parameter->setFormatter(levelFormatter_->asFormatter());
    // The range is copied at this moment: a later setRange does not reach parameters already
    // bound. The value then starts at the minimum, the bottom of the meter.
    parameter->setMin(Variant(static_cast<double>(minimum_)));
    parameter->setMax(Variant(static_cast<double>(maximum_)));
    parameter->setValue(Variant(static_cast<double>(minimum_)), false);
  }
  // A null parameter skips the setup above and just empties the row.
  values_[role][0].assign(parameter);
  return true;
}

IParameter* MeterDisplayModel::getChannel(int32_t role, int32_t row) const {
  // An index out of range reads like an empty row, so callers need a single null check.
  if (role < 0 || role >= kRoleCount || row < 0 || row >= values_[role].count()) return nullptr;
  return values_[role][row].get();
}

bool MeterDisplayModel::setLoudnessParameter(int32_t index, IParameter* parameter) {
  if (index < 0 || index >= kLoudnessCount) return false;
  loudness_[index].assign(parameter);
  return true;
}

IParameter* MeterDisplayModel::getLoudnessParameter(int32_t index) const {
  return index >= 0 && index < kLoudnessCount ? loudness_[index].get() : nullptr;
}

bool MeterDisplayModel::addObserver(Observer* observer) { return observer && observers_.add(observer); }

void MeterDisplayModel::removeObserver(Observer* observer) {
  int index = observer ? observers_.index(observer) : -1;
  if (index < 0) return;
  if (notifying_ > 0) {
    // The loop in notifyObservers walks the vector by index: the slot is
    // emptied now and the vector closed up when the outermost loop ends.
    observers_[index] = nullptr;
    removedWhileNotifying_ = true;
  } else {
    observers_.removeAt(index);
  }
}

int32_t MeterDisplayModel::getObserverCount() const {
  int32_t count = 0;
  // Slots emptied during a notification are still in the vector and must not count.
  for (Observer* observer : observers_)
    if (observer) count++;
  return count;
}

void MeterDisplayModel::notifyObservers(int32_t code) {
  if (observers_.isEmpty()) return;
  // An observer may release the last reference to the model.
  ObjectReference<MeterDisplayModel> keepAlive(this);
  // A counter and not a flag, because an observer may cause another notification from inside its
  // call; the vector is closed up when the outermost one ends.
  notifying_++;
  const int count = observers_.count();  // observers added meanwhile wait for the next change
  // Each slot is read just before its call, so an observer removed by an earlier one is skipped.
  for (int i = 0; i < count; i++)
    if (Observer* observer = observers_[i]) observer->meterModelChanged(code);
  if (--notifying_ == 0 && removedWhileNotifying_) {
    removedWhileNotifying_ = false;
    // Several observers may have left during the loop, so removal repeats until no null is found.
    while (observers_.remove(nullptr)) {
    }
  }
}

bool MeterDisplayModel::storeChanged(Variant& slot, IParameter* parameter) {
  Variant value;
  parameter->getValue(value);
  if (value == slot) return false;
  // Storing the new value makes a change count once; the next poll compares against it.
  slot = value;
  return true;
}

void MeterDisplayModel::pollValues() {
  // Without observers the stored values stay as they are, so a change made meanwhile is still
  // found by the first poll after one is added.
  if (getObserverCount() == 0) return;
  const int32_t rows = values_[kBar].count();
  bool changed = false;
  for (int32_t r = 0; r < kRoleCount; r++) {
    Core::Vector<Variant>& stored = stored_[r];
    // The stored values grow to the row count on demand and are not shortened here; the loop below
    // reads no further than rows.
    while (stored.count() < rows)
      if (!stored.add(Variant())) return;
    // The |= does not short-circuit: each parameter present is compared and stored even after a
    // change was found. Stopping early would leave old values behind and cause further
    // notifications on later polls.
    for (int32_t i = 0; i < rows; i++)
      if (IParameter* parameter = getChannel(r, i)) changed |= storeChanged(stored[i], parameter);
  }
  for (int32_t i = 0; i < kLoudnessCount; i++)
    if (loudness_[i]) changed |= storeChanged(storedLoudness_[i], loudness_[i].get());
  if (changed) notifyObservers(kValuesChanged);
}

void MeterDisplayModel::cacheKey(CString& out) const {
  out = CString();
  appendInterpolatorKey(out, scaleCurve_->getInterpolator());
  // With no fader law, a range of -60 to 0 and no custom marks this part is
  // "_0_c2700000_00000000_0".
  out.appendFormatted("_%d_%08" PRIx32 "_%08" PRIx32 "_%d", hasFlag(MeterModelFlags::kFaderLaw) ? 1 : 0,
                      bitsOf(minimum_), bitsOf(maximum_), scaleCurve_->getCustomMarkCount());
  for (int32_t i = 0; i < scaleCurve_->getCustomMarkCount(); i++)
    out.appendFormatted(",%08" PRIx32, bitsOf(scaleCurve_->getCustomMark(i)));
}
