/*
 * Converts between frequencies, linear fractions of the range and axis positions, and walks fixed
 * mark tables for grid lines and labels. setRange stores the range together with the scale factors
 * derived from it, which the conversions then use without checking. The marks go through
 * positionOf, so they follow the axis kind chosen at that moment.
 */
#include "dsp/spectrum/frequencyaxis.h"

#include <cmath>
#include <iterator>

#include "core/text/string.h"

namespace {

constexpr float kMajorTable[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr float kMinorTable[] = {20,   30,   40,   50,   60,   70,   80,    90,    100,  200,
                                 300,  400,  500,  600,  700,  800,  900,   1000,  2000, 3000,
                                 4000, 5000, 6000, 7000, 8000, 9000, 10000, 15000, 20000};

// The factor is 1 / ln 2, turning a natural logarithm into base 2.
double log2Of(double x) { return std::log(x) * 1.442695040889; }

struct Table {
  const float* entries;
  int32_t count;
};

bool tableOf(int32_t kind, Table& table) {
  if (kind == FrequencyAxis::kMajorMarks) {
    table = {kMajorTable, static_cast<int32_t>(std::size(kMajorTable))};
    return true;
  }
  if (kind == FrequencyAxis::kMinorMarks) {
    table = {kMinorTable, static_cast<int32_t>(std::size(kMinorTable))};
    return true;
  }
  return false;
}

}  // namespace

FrequencyAxis::FrequencyAxis(bool logarithmic, bool units) : logarithmic_(logarithmic), units_(units) {
  // Gives the limits and scales their first usable values; until then they are all 0.
  setRange(20.f, 20000.f);
}

tresult FrequencyAxis::queryInterface(const UID& iid, void** out) {
  if (iid == IScaleMarks::iid) {
    retain();
    *out = static_cast<IScaleMarks*>(this);
    return kResultOk;
  }
  return ParamCurve::queryInterface(iid, out);
}

// The negated comparisons also refuse NaN, for which every ordered comparison is false.
bool FrequencyAxis::setRange(float min, float max) {
  // Below these the scales are infinite or undefined.
  if (!(min > 0.f) || !(max > min) || !std::isfinite(max)) return false;
  min_ = min;
  max_ = max;
  linearScale_ = 1.0 / (max_ - min_);
  log2Min_ = log2Of(min_);
  log2Max_ = log2Of(max_);
  logScale_ = 1.0 / (log2Max_ - log2Min_);
  return true;
}

// On the default range 200 Hz lies at 1/3 logarithmically, but at 180 / 19980, about 0.009,
// linearly.
double FrequencyAxis::positionOf(double f) const {
  f = f < min_ ? min_ : (f > max_ ? max_ : f);
  // NaN passes through the clamp above unchanged, so it is caught here and drawn at the low end.
  if (std::isnan(f)) f = min_;
  return logarithmic_ ? (log2Of(f) - log2Min_) * logScale_ : (f - min_) * linearScale_;
}

double FrequencyAxis::positionToNormalized(double x) const {
  // On the default range x = 0.5 is the geometric mean, about 632.5 Hz, which is a fraction of
  // about 0.031.
  return (std::pow(2.0, log2Min_ + x * (log2Max_ - log2Min_)) - min_) * linearScale_;
}

double FrequencyAxis::normalizedToPosition(double x) const { return positionOf(min_ + x * (max_ - min_)); }

int32_t FrequencyAxis::countMarks(int32_t kind) const {
  Table table;
  if (!tableOf(kind, table)) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < table.count; i++) {
    if (table.entries[i] < min_) continue;
    // The tables ascend, so no later entry can be in range.
    if (table.entries[i] > max_) break;
    count++;
  }
  return count;
}

bool FrequencyAxis::getMark(double& position, String* label, int32_t kind, int32_t index) const {
  Table table;
  if (!tableOf(kind, table) || index < 0) return false;
  int32_t taken = table.count - 1;
  int32_t counted = 0;
  for (int32_t i = 0; i < table.count; i++) {
    if (table.entries[i] < min_) continue;
    // For major marks on 100 to 1000 Hz, index 2 stops at 500. Index 4 passes the four marks
    // inside and stops at 2000, which is placed at 1 and labelled "2 k".
    if (table.entries[i] > max_ || counted++ == index) {
      taken = i;
      break;
    }
  }
  double v = table.entries[taken];
  position = positionOf(v);
  if (label) {
    bool kilo = false;
    if (v > 999) {
      v *= 0.001;
      kilo = true;
    }
    // Adding 0.5 rounds, so a product just below a whole number of kHz does not lose one.
    label->appendInt(static_cast<int32_t>(v + 0.5));
    if (units_)
      label->appendCString(TextEncoding::ASCII, kilo ? " kHz" : " Hz");
    else if (kilo)
      label->appendCString(TextEncoding::ASCII, " k");
  }
  return true;
}
