#pragma once

#include "core/object/object.h"

/// A function from x to y that a painter reads back at every pixel column.
/// A counted object (class Object).
class CurveFunction : public Object {
 public:
  virtual double evaluate(double x) = 0;
};
