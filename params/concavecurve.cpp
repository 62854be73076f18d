/*
 * Takes the square root of the normalised value, so 0.25 gives position 0.5.
 */
#include "params/concavecurve.h"

#include <cmath>

DEFINE_CLASS(ConcaveCurve, ParamCurve, "ConcaveCurve", nullptr);

double ConcaveCurve::normalizedToPosition(double x) const { return std::sqrt(x); }
