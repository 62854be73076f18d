/*
 * Applies the mirrored square and its inverse: position 0.5 gives 0.75, and 0.75 gives 0.5.
 */
#include "params/curves/convexcurve.h"

#include <cmath>

DEFINE_CLASS(ConvexCurve, ParamCurve, "ConvexCurve");

double ConvexCurve::positionToNormalized(double x) const { return 1.0 - (1.0 - x) * (1.0 - x); }

double ConvexCurve::normalizedToPosition(double x) const { return 1.0 - std::sqrt(1.0 - x); }
