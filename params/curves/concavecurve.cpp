/*
 * Computes the position as a square root: 0.81 gives 0.9.
 */
#include "params/curves/concavecurve.h"

#include <cmath>

DEFINE_CLASS(ConcaveCurve, ParamCurve, "ConcaveCurve");

double ConcaveCurve::normalizedToPosition(double x) const { return std::sqrt(x); }
