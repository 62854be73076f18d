/*
 * Evaluates the static curve in three steps: the constructor cleans the values and turns the ratio
 * into a slope, of picks the values from a source, and outputLevel chooses the segment for a
 * level.
 */
#include "dsp/dynamics/dynamicstransfercurve.h"

#include <algorithm>
#include <cmath>

#include "dsp/dynamics/dynamicstype.h"
#include "dsp/dynamics/idynamicscurve.h"

namespace {

double finiteOr(float value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

DynamicsTransferCurve::DynamicsTransferCurve(int32_t type, float threshold, float ratio, float knee, float gain)
    : type_(type),
      threshold_(finiteOr(threshold, -144.0)),
      slope_(1.0 / std::max(finiteOr(ratio, 1.0), 1e-8)),
      knee_(std::max(finiteOr(knee, 0.0), 0.0)),
      gain_(finiteOr(gain, 0.0)) {}

DynamicsTransferCurve DynamicsTransferCurve::of(const IDynamicsCurve& source) {
  const int32_t type = source.getDynamicsType();
  return DynamicsTransferCurve(type, source.getThreshold(2), source.getRatio(type == DynamicsType::kCompressor ? 2 : 1),
                               source.getKnee(), source.getGain(0));
}

double DynamicsTransferCurve::outputLevel(double x) const {
  const double t = threshold_;
  switch (type_) {
    case DynamicsType::kCompressor:
      if (x <= t - knee_) return x + gain_;
      if (x >= t + knee_) return t + slope_ * (x - t) + gain_;
      // Reached only with a knee above 0, as otherwise the two tests before cover every level, so
      // the division is sound. With t = -20, ratio 4, knee 5 and gain 0, x = -20 gives -20 - 0.75
      // * 25 / 20 = -20.94.
      return x + gain_ - (1.0 - slope_) * (x - t + knee_) * (x - t + knee_) / (4.0 * knee_);
    case DynamicsType::kExpander:
      return x < t ? t + slope_ * (x - t) + gain_ : x + gain_;
    default:
      return x + gain_;
  }
}
