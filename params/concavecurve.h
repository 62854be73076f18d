/*
 * Declares a curve whose two directions undo each other over 0..1: position 0.5 becomes 0.25,
 * which leads back to 0.5.
 */
#pragma once

#include "params/paramcurve.h"

/// Squared law: normalised = position^2, position = sqrt(normalised).
class ConcaveCurve : public ParamCurve {
  DECLARE_CLASS(ConcaveCurve, ParamCurve)
 public:
  ConcaveCurve() = default;
  double positionToNormalized(double position) const override { return position * position; }
  double normalizedToPosition(double normalized) const override;
};
