/*
 * Keeps each law in a function-local static; the meter and fader laws are separate objects of one
 * type.
 */
#include "params/curvelaws.h"

namespace CurveLaws {

const GainTableInterpolator& meterCurveLaw() {
  static const GainTableInterpolator law;
  return law;
}

const GainTableInterpolator& faderCurveLaw() {
  static const GainTableInterpolator law;
  return law;
}

const FaderInterpolator& faderLaw() {
  static const FaderInterpolator law;
  return law;
}

}  // namespace CurveLaws
