#pragma once

#include "params/paramcurve.h"

/// Mirrored squared law: normalised = 1 - (1 - position)^2,
/// position = 1 - sqrt(1 - normalised).
class ConvexCurve : public ParamCurve {
  DECLARE_CLASS(ConvexCurve, ParamCurve)
 public:
  ConvexCurve() = default;
  double positionToNormalized(double position) const override;
  double normalizedToPosition(double normalized) const override;
};
