#pragma once

#include <cstdint>

#include "dsp/curves/biquadcoefficients.h"

/// One crossover filter at the design rate of 88200 Hz: designs one or two
/// sections for a filter code (see XOverFilterCode) and a frequency, and
/// writes the magnitude response in dB on a logarithmic frequency grid.
///
/// Forms by code: 6 dB and 12 dB Butterworth and Bessel are one section;
/// 12 dB and 24 dB Linkwitz-Riley and 18 dB and 24 dB Butterworth two
/// sections in cascade; 18 dB and 24 dB Bessel two sections in parallel.
/// Every other code (6 dB and 18 dB Linkwitz-Riley, family 3) has no design
/// and no curve.
///
/// Designs run in double precision; their decimal constants are taken as the
/// floats they were written as, so pairs that cancel at 0 Hz cancel exactly.
/// A frequency that is not finite is taken as 1000 Hz; it is kept within
/// 0.01 Hz..0.499 of the rate, so no curve holds NaN or infinity.
///
/// A value object; allocates nothing.
class CrossoverFilter {
 public:
  enum Form : int32_t { kNoForm = -1, kSingle = 0, kCascade = 1, kParallel = 2 };

  /// Code 0x10000 (Butterworth 12 dB low-pass) at 1000 Hz, form single, both
  /// sections passing everything (not yet designed).
  CrossoverFilter();

  /// Designs both sections from the code and the frequency.
  void prepare();
  /// Takes the code and the frequency (checked as above): a new code or a
  /// new frequency designs again; nothing new, nothing happens.
  void setParameters(float freq, int32_t code);

  /// Writes count dB values into values (the caller's buffer of at least
  /// count floats) at fmin, fmin s, fmin s^2, ... with
  /// s = (fmax / fmin)^(1 / count); ratios below -144 dB read -144. False,
  /// nothing written, for a code without design, count <= 0, or fmin or fmax
  /// not a finite frequency above 0.
  bool magnitudeResponse(float* values, int32_t count, float fmin, float fmax) const;

  int32_t getCode() const { return code_; }
  Form getForm() const { return form_; }
  float getFreq() const { return freq_; }
  /// Section 0 or 1 (any other index: section 1); an unused second section
  /// passes everything.
  const BiquadCoefficients& getSection(int32_t index) const { return index == 0 ? first_ : second_; }

  static Form formOf(int32_t code);

 private:
  void design();

  int32_t code_ = 0x10000;
  Form form_ = kSingle;
  float freq_ = 1000.0f;
  BiquadCoefficients first_;
  BiquadCoefficients second_;
};
