#pragma once
// The three shared laws of meters and fader scales. Each is made on first
// use (thread-safe), lives until exit and never changes; callers get a const
// reference (lent).

#include "params/faderinterpolator.h"
#include "params/gaintableinterpolator.h"

namespace CurveLaws {

/// Meter positions of levels: the gain table over -144..10 dB, read with its
/// plain table lookup (dB in, position out).
const GainTableInterpolator& meterCurveLaw();
/// The law of the "fadercurve" curve: the same table.
const GainTableInterpolator& faderCurveLaw();
/// The mark positions of the "fader" and "fadergain" scales: the fader table
/// over -84..10 dB.
const FaderInterpolator& faderLaw();

}  // namespace CurveLaws
