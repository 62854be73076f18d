#pragma once

#include <cstdint>

#include "dsp/curves/biquadcoefficients.h"
#include "dsp/eq/eqbandsettings.h"

/// One EQ band as a digital filter section at the design rate of 88200 Hz:
/// designs the coefficients for a type code, a frequency, a q and a gain, and
/// writes the magnitude response in dB on a logarithmic frequency grid.
///
/// Type codes (the stage count multiplies the dB response of one section):
///   0, 1        first-order low-pass, high-pass
///   2, 3        second-order low-pass, high-pass (tangent form)
///   4, 5        first-order low shelf, high shelf
///   6           peaking (tangent form); 11 peaking with a bandwidth that
///               grows with the frequency
///   7, 21       band-pass, 0 dB peak (21: two stages)
///   8, 9        low shelf, high shelf (second order)
///   10          all-pass; 12 notch
///   15, 16      codes 4, 5 with a third of the gain, three stages
///   17/28/30    code 8 with a half/third/quarter of the gain, 2/3/4 stages;
///   18/29/31    code 9 likewise
///   19, 22, 24  low-pass, two/three/four stages; 20, 23, 25 high-pass
///   26, 27      first-order high-pass, low-pass, two stages
///   13, 14 and every other value: passes everything (0 dB)
///
/// Designs run in double precision from inputs that are checked first: a
/// frequency, q or gain that is not finite is taken as the new-section value
/// (1000 Hz, 0.7, 0 dB); the frequency is kept within 0.01 Hz..0.499 of the
/// rate, q within 0.001..1000, the gain within +-144 dB, so no design divides
/// by zero and no curve holds NaN or infinity.
///
/// A value object; allocates nothing.
class BiquadSection {
 public:
  /// Change flags: which inputs differ from the last design.
  enum ChangeFlags : uint32_t { kFreqChanged = 1, kQChanged = 2, kGainChanged = 4 };

  /// Type 6, 1000 Hz, q 0.7, 0 dB, stage class 1, coefficients that pass
  /// everything (not yet designed).
  BiquadSection();

  /// Designs every coefficient from the current inputs and clears the
  /// change flags.
  void prepare();
  /// Takes the inputs (checked as above). A new type designs everything; the
  /// same type with changed inputs renews only the cached terms of what
  /// changed (the angle terms for freq, the q terms, the linear gain) and
  /// gives exactly the coefficients a full design gives; nothing changed,
  /// nothing happens.
  void setParameters(float freq, float q, int32_t type, float gain);

  /// Writes count dB values into values (the caller's buffer of at least
  /// count floats), at fmin, fmin s, fmin s^2, ... with
  /// s = (fmax / fmin)^(1 / count). Each value is the section's response
  /// times the stage count of its type; ratios below -144 dB read -144 (times
  /// the stages). False, nothing written, when count <= 0 or fmin or fmax is
  /// not a finite frequency above 0.
  bool magnitudeResponse(float* values, int32_t count, float fmin, float fmax) const;

  int32_t getType() const { return type_; }
  /// -1 (pass-through) or 0 to 6; see stageClassOf.
  int32_t getStageClass() const { return stageClass_; }
  float getFreq() const { return freq_; }
  float getQ() const { return q_; }
  float getGain() const { return gain_; }
  uint32_t getChangeFlags() const { return changes_; }
  const BiquadCoefficients& getCoefficients() const { return coefficients_; }

  /// 0 first order, 1 second order, 2 to 6 the cascades (see the table in
  /// the implementation), -1 for the pass-through codes.
  static int32_t stageClassOf(int32_t type);
  /// How many identical sections the type stands for (1 to 4).
  static int32_t stagesOf(int32_t type);

 private:
  /// Terms that depend on the frequency only.
  struct AngleTerms {
    double phi = 0.0;          ///< pi f / fs
    double k = 0.0;            ///< tan(phi)
    double k2 = 0.0;           ///< tan(phi)^2
    double w = 0.0;            ///< 2 phi
    double sinW = 0.0;         ///< sin(w)
    double cosW = 1.0;         ///< cos(w)
    double oneMinusCos = 0.0;  ///< 1 - cos(w), as 2 sin^2(phi)
    double onePlusCos = 2.0;   ///< 1 + cos(w), as 2 cos^2(phi)
  };
  /// Terms that depend on the gain (and the type's share of it) only.
  struct GainTerms {
    double a20 = 1.0;  ///< 10^(G / 20)
    double a40 = 1.0;  ///< 10^(G / 40)
  };

  void computeAngleTerms();
  void computeQTerms();
  void computeGainTerms();
  /// The coefficients from the cached terms.
  void assemble();
  void designFirstOrderShelf(bool high);
  void designShelf(bool high);

  int32_t type_ = 6;
  int32_t stageClass_ = 1;
  float freq_ = 1000.0f;
  float q_ = 0.7f;
  float gain_ = 0.0f;
  uint32_t changes_ = 0;
  AngleTerms angle_;
  double invQ_ = 1.0 / 0.7;
  GainTerms gainTerms_;
  BiquadCoefficients coefficients_;
};

/// The response of one EQ band, as the EQ component draws it: a new section
/// at the design rate, designed fully, then given settings' freq, q, type and
/// gain, then evaluated (see BiquadSection::magnitudeResponse, whose answer
/// this is).
bool computeBandResponse(float* values, int32_t count, const EqBandSettings& settings, float fmin, float fmax);
