#pragma once

#include <memory>

#include "base/interpolators/interpolator.h"
#include "base/interpolators/linearinterpolator.h"
#include "params/curves/paramcurve.h"

/// A curve over an interpolator: the parameter's normalised value is first
/// turned into a value of the range by a straight line over the same range
/// (the linear companion), and that value into a position by the
/// interpolator (and back). Doubles are narrowed to float on the way in.
///
/// Owns its interpolator and companion. A curve without interpolator (as
/// made by class name) maps everything to 0.
class InterpolatorCurve : public ParamCurve {
  DECLARE_CLASS(InterpolatorCurve, ParamCurve)
 public:
  /// No interpolator.
  InterpolatorCurve() = default;
  /// Takes ownership of interpolator (may be null); the companion spans the
  /// interpolator's current range.
  explicit InterpolatorCurve(std::unique_ptr<Core::Interpolator> interpolator);
  /// A copy owns copies of the source's interpolator (same kind, same range
  /// and state) and companion; a kind it cannot copy leaves it without.
  InterpolatorCurve(const InterpolatorCurve& other);
  ~InterpolatorCurve() override;

  /// linear.getNormalized(interpolator.getValue(x)); 0 without interpolator.
  double positionToNormalized(double position) const override;
  /// interpolator.getNormalized(linear.getValue(x)); 0 without interpolator.
  double normalizedToPosition(double normalized) const override;
  /// interpolator.getNormalized(v(position) + v(to) - v(from)) with v the
  /// interpolator's getValue; the base formula without interpolator.
  double movePosition(double from, double to, double position) const override;
  /// The interpolator's name (lent), or null.
  const char* getInterpolatorName() const override;

  /// Sets the interpolator's range (its kind decides what it keeps), then the
  /// companion's to the interpolator's resulting min and max.
  void setRange(float min, float max, float factor);

  /// Lent; null when the curve has none.
  Core::Interpolator* getInterpolator() const { return interpolator_.get(); }
  const Core::LinearInterpolator* getLinear() const { return linear_.get(); }

  /// A copy of interpolator of the same kind and state, or null for a kind
  /// this library does not know (or when memory is short).
  static std::unique_ptr<Core::Interpolator> copyInterpolator(const Core::Interpolator& interpolator);

 private:
  std::unique_ptr<Core::Interpolator> interpolator_;
  std::unique_ptr<Core::LinearInterpolator> linear_;
};
