#pragma once
// The points and coefficients of the curve functions, in growing arrays
// whose capacity is a multiple of 5 (see Core::Vector).

#include "base/containers/vector.h"

/// One point of a curve, kept by value.
struct CurvePoint {
  double x = 0;
  double y = 0;
};

using PointArray = Core::Vector<CurvePoint>;
using DoubleArray = Core::Vector<double>;
