/*
 * Holds one float value and keeps it within the row's range, rounded to suit the row's type.
 * Setters, resets and normalised positions end in setValue, which constrains, stores and then
 * notifies; stepNormalized alone writes the value itself and notifies once at the end. Positions
 * from 0 to 1 are mapped by the curve when there is one, else linearly, with valueAt and normalize
 * as the two directions. The row is shared until a setter changes a limit or the default, which
 * first needs a private copy.
 */
#include "simulator/core/params/numericparam.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/formatters/formatter.h"
#include "base/interpolators/interpolator.h"
#include "base/interpolators/interpolatorclasslist.h"

namespace Core::Portable {

namespace {

// Tries per step of a float before the step counts as used up: a coarse
// curve may need several steps of the step size to move the value at all.
constexpr int kStepTries = 10;

// A float as an int, truncated toward zero and held within the int range
// (the conversion is undefined outside it).
int truncateToInt(float value) {
  if (!(value == value)) return 0;
  // As a float this literal rounds up to 2147483648, so every smaller float that gets past the
  // test fits an int.
  if (value >= 2147483647.f) return 2147483647;
  if (value <= -2147483648.f) return int(-2147483647 - 1);
  return int(value);
}

}  // namespace

// The default is taken as it stands, without going through constrain.
NumericParam::NumericParam(const ParamDescriptor* descriptor) : Parameter(descriptor), value(descriptor->defaultValue) {
  if (descriptor->curveName != nullptr && descriptor->curveName[0] != '\0') {
    curve = Core::InterpolatorClassList::instance().createInterpolator(descriptor->curveName);
    if (curve != nullptr) curve->setRange(descriptor->minValue, descriptor->maxValue, descriptor->curveMid);
  }
}

// Defined here because the header only forward-declares Interpolator, and destroying the
// unique_ptr needs the complete type.
NumericParam::~NumericParam() = default;

void* NumericParam::cast(TypeId type) {
  if (type == typeId("NPar")) return static_cast<NumericParam*>(this);
  return Parameter::cast(type);
}

bool NumericParam::isNumeric() const { return true; }

float NumericParam::getMin() const { return row->minValue; }

float NumericParam::getMax() const { return row->maxValue; }

float NumericParam::getDefault() const { return row->defaultValue; }

float NumericParam::getValue() const { return value; }

int NumericParam::getStepCount() const {
  float step = row->step;
  if (step == 0.f || !std::isfinite(step)) return 0;
  // In single precision on purpose: 1 / 0.002f is 499.99997f, so 499.
  float count = 1.f / step;
  // The quotient of a tiny step can overflow to infinity, which truncateToInt holds at the largest
  // int.
  return truncateToInt(count);
}

void NumericParam::setMin(float minimum) {
  if (!std::isfinite(minimum) || minimum == row->minValue) return;
  // The row may be a static table entry that other parameters use too, so nothing is written
  // before the private copy exists.
  if (!makeRowPrivate()) return;
  privateRow()->minValue = minimum;
  // The curve was given its own range at construction and must be told the new one, or positions
  // would still map to the old limits.
  if (curve != nullptr) curve->setRange(row->minValue, row->maxValue, row->curveMid);
  // A value left below the new minimum is pulled up: with value 2, a minimum of 5 makes it 5, and
  // setValue does the notifying.
  if (minimum > value)
    setValue(minimum, false);
  else
    notify(IParamObserver::kChanged);
}

void NumericParam::setMax(float maximum) {
  if (!std::isfinite(maximum) || maximum == row->maxValue) return;
  if (!makeRowPrivate()) return;
  privateRow()->maxValue = maximum;
  if (curve != nullptr) curve->setRange(row->minValue, row->maxValue, row->curveMid);
  if (maximum < value)
    setValue(maximum, false);
  else
    notify(IParamObserver::kChanged);
}

void NumericParam::setDefault(float defaultValue) {
  if (!std::isfinite(defaultValue) || defaultValue == row->defaultValue) return;
  if (!makeRowPrivate()) return;
  privateRow()->defaultValue = defaultValue;
  // The current value stays as it is; the new default takes effect at the next reset.
  notify(IParamObserver::kChanged);
}

float NumericParam::constrain(float v) const {
  float low = row->minValue;
  float high = row->maxValue;
  // A row may run downwards. Only the clamp swaps the limits: with minimum 10 and maximum 0 it
  // allows 0 to 10, while valueAt still maps position 0 to 10.
  if (low > high) {
    float t = low;
    low = high;
    high = t;
  }
  if (v < low)
    v = low;
  else if (v > high)
    v = high;

  switch (row->type) {
    case ParamDescriptor::kToggle:
      return v == 0.f ? 0.f : 1.f;
    case ParamDescriptor::kInteger:
    case ParamDescriptor::kList:
      // Half away from zero; truncf keeps values beyond the int range sound.
      return v < 0.f ? std::trunc(v - 0.5f) : std::trunc(v + 0.5f);
    default:
      return v;
  }
}

void NumericParam::setValue(float v, bool edit) {
  // Not finite would slip through the clamp and reach clients and the
  // settings file: keep the old value.
  if (!std::isfinite(v)) return;
  v = constrain(v);
  // Compared after rounding, so setting an integer of 3 to 3.2 notifies nobody. The second finite
  // test covers a row whose limits are themselves not finite.
  if (v == value || !std::isfinite(v)) return;
  value = v;
  changed(edit);
}

void NumericParam::reset(bool edit) { setValue(row->defaultValue, edit); }

float NumericParam::valueAt(float normalized) const {
  if (curve != nullptr) return curve->getValue(normalized);
  // With a range of -10 to 30, position 0.25 gives 0, and normalize turns 0 back into 0.25.
  return row->minValue + normalized * (row->maxValue - row->minValue);
}

float NumericParam::normalize(float v) const {
  if (curve != nullptr) return curve->getNormalized(v);
  float span = row->maxValue - row->minValue;
  // A range of no width would divide by zero, so its position is taken as 0.
  if (span == 0.f) return 0.f;
  return (v - row->minValue) / span;
}

float NumericParam::getNormalized() const { return normalize(value); }

void NumericParam::setNormalized(float normalized, bool edit) {
  if (!std::isfinite(normalized)) return;
  // setValue clamps to the range anyway; a position far outside 0 to 1
  // would first overflow to infinity on the way and be refused instead.
  normalized = normalized < 0.f ? 0.f : normalized > 1.f ? 1.f : normalized;
  setValue(valueAt(normalized), edit);
}

void NumericParam::increment(int count) {
  if (row->type == ParamDescriptor::kFloat) {
    stepNormalized(count, 1);
    return;
  }
  // Types other than float step in units of the value: 3 with a step of 1 and a count of 2 becomes
  // 5, and setValue clamps the result.
  setValue(value + float(count) * row->step, true);
}

void NumericParam::decrement(int count) {
  if (row->type == ParamDescriptor::kFloat) {
    stepNormalized(count, -1);
    return;
  }
  setValue(value - float(count) * row->step, true);
}

// Moves by the row's step in position rather than in value, so a curve shapes the size of each
// step. From value 2 in a linear range of 0 to 10, three steps of 0.1 pass about 3 and 4 and end
// near 5.
void NumericParam::stepNormalized(int count, int direction) {
  float d = direction > 0 ? row->step : -row->step;
  float n = normalize(value);
  if (count <= 0 || (direction > 0 && n >= 1.f) || (direction < 0 && n <= 0.f)) return;
  if (!std::isfinite(d) || d == 0.f) return;

  bool moved = false;
  for (int i = 0; i < count; i++) {
    float before = value;
    bool stepped = false;
    for (int k = 1; k <= kStepTries; k++) {
      // Each further try reaches one step size further from the same starting position, until the
      // position read back from the value differs.
      float candidate = n + float(k) * d;
      if (candidate < 0.f)
        candidate = 0.f;
      else if (candidate > 1.f)
        candidate = 1.f;
      float v = constrain(valueAt(candidate));
      if (!std::isfinite(v)) break;
      value = v;
      float reached = normalize(v);
      if (reached != n) {
        // The next step starts from the position really reached, not from the candidate, so the
        // two cannot drift apart.
        n = reached;
        stepped = true;
        break;
      }
    }
    if (!stepped) {
      // Used up without moving: leave no silent change behind.
      value = before;
      continue;
    }
    moved = true;
  }
  // One notification covers the whole count, and none is sent when no step moved the value.
  if (moved) changed(true);
}

// Needs a non-null buffer and a size above 0, because the last byte is written below; both
// getString methods check this first.
bool NumericParam::formatUnit(char* buffer, int size) const {
  if (formatter == nullptr) return false;
  float range[2] = {row->minValue, row->maxValue};
  Core::FormatterData data = Core::FormatterData::forPrint(buffer, size, value, range);
  data.parameter = this;
  formatter->print(data);
  buffer[size - 1] = '\0';
  return true;
}

bool NumericParam::scanUnit(const char* text, float& result) const {
  if (formatter == nullptr) return false;
  float range[2] = {row->minValue, row->maxValue};
  Core::FormatterData data = Core::FormatterData::forScan(text, range);
  data.parameter = this;
  // The formatter starts from the current value, and `result` is written only when the scan
  // succeeds.
  data.value = value;
  if (!formatter->scan(data)) return false;
  result = data.value;
  return true;
}

void NumericParam::getString(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (formatUnit(buffer, size)) return;
  switch (row->type) {
    case ParamDescriptor::kToggle:
      std::snprintf(buffer, size_t(size), "%s", value != 0.f ? "On" : "Off");
      break;
    case ParamDescriptor::kInteger:
    case ParamDescriptor::kList:
      std::snprintf(buffer, size_t(size), "%d", truncateToInt(value));
      break;
    default:
      // This branch also serves the float type: 0.5 reads as "0.50".
      std::snprintf(buffer, size_t(size), "%.02f", double(value));
      break;
  }
}

void NumericParam::setString(const char* text, bool edit) {
  float result = 0.f;
  // Null is read as empty text. Without a formatter scanUnit answers false and the value stays as
  // it is.
  if (scanUnit(text != nullptr ? text : "", result)) setValue(result, edit);
}

}  // namespace Core::Portable
