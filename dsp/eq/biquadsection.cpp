/*
 * Designs one second-order filter section per type code and computes its level over a frequency
 * grid. Frequency, Q and gain each have a set of derived terms, and setParameters recomputes only
 * the sets whose input changed before assemble turns them into coefficients. Cascaded types are
 * stored as a single stage: shelves divide the gain among the stages, and magnitudeResponse
 * multiplies the stage's level by their number. The coefficients are held as two or three
 * numerator values followed by two denominator values, scaled so that the leading denominator
 * value is 1.
 */
#include "dsp/eq/biquadsection.h"

#include <algorithm>
#include <cmath>

#include "dsp/curves/frequencygridtable.h"
#include "dsp/curves/responsemath.h"

using namespace ResponseMath;

namespace {

constexpr float kNewFreq = 1000.0f;
constexpr float kNewQ = 0.7f;
constexpr float kNewGain = 0.0f;
constexpr float kMinFreq = 0.01f;
// Just below half the rate, so that the tangent in computeAngleTerms stays finite and positive.
constexpr float kMaxFreq = static_cast<float>(0.499 * kSampleRate);
constexpr float kMinQ = 0.001f;
constexpr float kMaxQ = 1000.0f;
constexpr float kMaxGain = 144.0f;
/// The clamp of the high shelf's pole and zero: a tangent at half the rate
/// would be infinite.
constexpr double kShelfLimit = 0.499;

// The fallback also keeps NaN out of the members. NaN differs from everything, itself included, so
// setParameters would otherwise see a change on every call.
float checked(float value, float fallback, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

/// The share of the gain one stage of a cascaded shelf gets.
double gainDivisor(int32_t type) {
  // Must agree with stagesOf for the shelves: 12 dB on type 15 gives each of its three stages 4
  // dB, and magnitudeResponse multiplies back to 12.
  switch (type) {
    case 15:
    case 16:
    case 28:
    case 29:
      return 3.0;
    case 17:
    case 18:
      return 2.0;
    case 30:
    case 31:
      return 4.0;
    default:
      return 1.0;
  }
}

}  // namespace

BiquadSection::BiquadSection() = default;

int32_t BiquadSection::stageClassOf(int32_t type) {
  // Codes in one class have the same number of stages, which stagesOf derives from the class. A
  // new code has to be entered here, in assemble and, for a cascaded shelf, in gainDivisor.
  switch (type) {
    case 0:
    case 1:
    case 4:
    case 5:
      return 0;
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      return 1;
    case 26:
    case 27:
      return 2;
    case 15:
    case 16:
      return 3;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return 4;
    case 22:
    case 23:
    case 28:
    case 29:
      return 5;
    case 24:
    case 25:
    case 30:
    case 31:
      return 6;
    default:
      return -1;
  }
}

int32_t BiquadSection::stagesOf(int32_t type) {
  switch (stageClassOf(type)) {
    case 2:
    case 4:
      return 2;
    case 3:
    case 5:
      return 3;
    case 6:
      return 4;
    default:
      return 1;
  }
}

void BiquadSection::prepare() {
  // The three sets of terms are independent of each other, but assemble reads them all and so
  // comes last.
  computeAngleTerms();
  computeQTerms();
  computeGainTerms();
  assemble();
  changes_ = 0;
}

void BiquadSection::setParameters(float freq, float q, int32_t type, float gain) {
  const int32_t previous = type_;
  type_ = type;
  stageClass_ = stageClassOf(type);
  // A value that is not finite becomes the default, not the previous value; finite ones are
  // clamped.
  freq = checked(freq, kNewFreq, kMinFreq, kMaxFreq);
  q = checked(q, kNewQ, kMinQ, kMaxQ);
  gain = checked(gain, kNewGain, -kMaxGain, kMaxGain);
  if (freq != freq_) {
    freq_ = freq;
    changes_ |= kFreqChanged;
  }
  if (q != q_) {
    q_ = q;
    changes_ |= kQChanged;
  }
  if (gain != gain_) {
    gain_ = gain;
    changes_ |= kGainChanged;
  }
  // The gain terms depend on the type through gainDivisor: going from 8 to 17 at 12 dB halves the
  // stage gain to 6 though gain_ stays the same. A new type therefore recomputes everything.
  if (type != previous) {
    prepare();
    return;
  }
  if (changes_ == 0) return;
  if (changes_ & kFreqChanged) computeAngleTerms();
  if (changes_ & kQChanged) computeQTerms();
  if (changes_ & kGainChanged) computeGainTerms();
  assemble();
  changes_ = 0;
}

void BiquadSection::computeAngleTerms() {
  AngleTerms& t = angle_;
  t.phi = freq_ * kPiOverRate;
  t.k = std::tan(t.phi);
  t.k2 = t.k * t.k;
  t.w = 2.0 * t.phi;
  t.sinW = std::sin(t.w);
  t.cosW = std::cos(t.w);
  const double s = std::sin(t.phi);
  const double c = std::cos(t.phi);
  // Equal to 1 - cos w and 1 + cos w, but formed from the half angle: at low frequencies cos w is
  // close to 1 and the plain difference would lose most of its digits.
  t.oneMinusCos = 2.0 * s * s;
  t.onePlusCos = 2.0 * c * c;
}

void BiquadSection::computeQTerms() { invQ_ = 1.0 / q_; }

void BiquadSection::computeGainTerms() {
  const double g = gain_ / gainDivisor(type_);
  // a20 is the stage's amplitude ratio and a40 its square root: 20 dB gives 10 and about 3.16.
  gainTerms_.a20 = std::pow(10.0, g / 20.0);
  gainTerms_.a40 = std::pow(10.0, g / 40.0);
}

void BiquadSection::designFirstOrderShelf(bool high) {
  const AngleTerms& t = angle_;
  const double a = gainTerms_.a20;
  double p;
  double r;
  // p and r are the cotangents of the pole and zero angles. One of the two stays at freq_ and the
  // other moves with the gain, the roles changing between cut and boost, so a cut is the exact
  // inverse of the boost by the same amount.
  if (!high) {
    if (a <= 1.0) {
      p = 1.0 / t.k;
      r = 1.0 / std::tan(t.phi * a);
    } else {
      p = 1.0 / std::tan(t.phi / a);
      r = 1.0 / t.k;
    }
  } else if (a >= 1.0) {
    // The product can pass half the rate: a frequency at 0.2 of the rate with a = 4 gives 0.8,
    // where the tangent is negative. The low shelf needs no limit because its angle only shrinks.
    p = 1.0 / std::tan(kPi * std::min(freq_ * a / kSampleRate, kShelfLimit));
    r = 1.0 / t.k;
  } else {
    p = 1.0 / t.k;
    r = 1.0 / std::tan(kPi * std::min(freq_ / (a * kSampleRate), kShelfLimit));
  }
  const double n = 1.0 / (p + 1.0);
  // At zero frequency the fraction without scale is 1, so scale alone sets the level there: the
  // full gain for a low shelf, none for a high one.
  const double scale = high ? 1.0 : a;
  coefficients_ = {scale * (r + 1.0) * n, scale * (1.0 - r) * n, 0.0, (1.0 - p) * n, 0.0};
}

void BiquadSection::designShelf(bool high) {
  const AngleTerms& t = angle_;
  const double a = gainTerms_.a40;
  // Both shelves use a40 because its square appears at the shelf's end, giving the stage gain a20.
  // The high shelf is the low one with the sign of c turned and the two middle coefficients
  // negated.
  const double x = std::sqrt(a) * t.sinW * invQ_;
  const double c = t.cosW;
  if (!high) {
    const double d0 = (a + 1.0) + (a - 1.0) * c + x;
    coefficients_ = {a * ((a + 1.0) - (a - 1.0) * c + x) / d0, 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / d0,
                     a * ((a + 1.0) - (a - 1.0) * c - x) / d0, -2.0 * ((a - 1.0) + (a + 1.0) * c) / d0,
                     ((a + 1.0) + (a - 1.0) * c - x) / d0};
  } else {
    const double d0 = (a + 1.0) - (a - 1.0) * c + x;
    coefficients_ = {a * ((a + 1.0) + (a - 1.0) * c + x) / d0, -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / d0,
                     a * ((a + 1.0) + (a - 1.0) * c - x) / d0, 2.0 * ((a - 1.0) - (a + 1.0) * c) / d0,
                     ((a + 1.0) - (a - 1.0) * c - x) / d0};
  }
}

void BiquadSection::assemble() {
  const AngleTerms& t = angle_;
  const double alpha = t.sinW * invQ_ / 2.0;
  const double c = t.cosW;
  switch (type_) {
    case 0: {  // first-order low-pass
      const double n = 1.0 / (1.0 + t.k);
      coefficients_ = {t.k * n, t.k * n, 0.0, (t.k - 1.0) * n, 0.0};
      break;
    }
    case 1: {  // first-order high-pass
      const double n = 1.0 / (1.0 + t.k);
      coefficients_ = {n, -n, 0.0, (t.k - 1.0) * n, 0.0};
      break;
    }
    case 26:    // high-pass by the cotangent
    case 27: {  // low-pass by the cotangent
      // Works out to the same coefficients as types 1 and 0; the difference is that stagesOf gives
      // these codes two stages.
      const double e = 1.0 / t.k;
      const double n = 1.0 / (e + 1.0);
      const double b = type_ == 26 ? e * n : n;
      coefficients_ = {b, type_ == 26 ? -b : b, 0.0, (1.0 - e) * n, 0.0};
      break;
    }
    case 4:
    case 15:
      designFirstOrderShelf(false);
      break;
    case 5:
    case 16:
      designFirstOrderShelf(true);
      break;
    case 2:    // low-pass, tangent form
    case 3: {  // high-pass, tangent form
      const double kq = t.k * invQ_;
      const double n = 1.0 / (1.0 + kq + t.k2);
      const double b = type_ == 2 ? t.k2 * n : n;
      coefficients_ = {b, type_ == 2 ? 2.0 * b : -2.0 * b, b, 2.0 * (t.k2 - 1.0) * n, (1.0 - kq + t.k2) * n};
      break;
    }
    case 6: {  // peaking, tangent form: exactly the gain at f
      const double a = gainTerms_.a20;
      // The numerator's middle term is h and the denominator's h / a, so their quotient at the
      // centre is a. Splitting the gain by its square root makes cut and boost mirror each other.
      const double h = std::sqrt(a) * t.k * invQ_;
      const double n = 1.0 / (1.0 + t.k2 + h / a);
      const double b1 = 2.0 * (t.k2 - 1.0) * n;
      coefficients_ = {(1.0 + h + t.k2) * n, b1, (1.0 - h + t.k2) * n, b1, (1.0 + t.k2 - h / a) * n};
      break;
    }
    case 7:
    case 21: {  // band-pass, 0 dB peak
      const double n = 1.0 / (1.0 + alpha);
      coefficients_ = {alpha * n, 0.0, -alpha * n, -2.0 * c * n, (1.0 - alpha) * n};
      break;
    }
    case 10: {  // all-pass
      const double n = 1.0 / (1.0 + alpha);
      // The numerator is the denominator in reverse order, so the magnitude is 1 throughout and
      // the curve lies flat at 0 dB.
      coefficients_ = {(1.0 - alpha) * n, -2.0 * c * n, 1.0, -2.0 * c * n, (1.0 - alpha) * n};
      break;
    }
    case 11: {  // peaking, bandwidth proportional to the frequency
      const double a = gainTerms_.a40;
      // Uses the angle w itself where alpha has sin w, which keeps the bandwidth from narrowing
      // towards half the rate.
      const double wq = t.w * invQ_ / 2.0;
      const double n = 1.0 / (1.0 + wq / a);
      coefficients_ = {(1.0 + wq * a) * n, -2.0 * c * n, (1.0 - wq * a) * n, -2.0 * c * n, (1.0 - wq / a) * n};
      break;
    }
    case 12: {  // notch
      const double n = 1.0 / (1.0 + alpha);
      coefficients_ = {n, -2.0 * c * n, n, -2.0 * c * n, (1.0 - alpha) * n};
      break;
    }
    case 19:
    case 22:
    case 24: {  // low-pass
      // Types 19, 22 and 24 share these coefficients and differ only in having two, three and four
      // stages.
      const double n = 1.0 / (1.0 + alpha);
      const double b = t.oneMinusCos / 2.0 * n;
      coefficients_ = {b, t.oneMinusCos * n, b, -2.0 * c * n, (1.0 - alpha) * n};
      break;
    }
    case 20:
    case 23:
    case 25: {  // high-pass
      const double n = 1.0 / (1.0 + alpha);
      const double b = t.onePlusCos / 2.0 * n;
      coefficients_ = {b, -t.onePlusCos * n, b, -2.0 * c * n, (1.0 - alpha) * n};
      break;
    }
    case 8:
    case 17:
    case 28:
    case 30:
      designShelf(false);
      break;
    case 9:
    case 18:
    case 29:
    case 31:
      designShelf(true);
      break;
    default:  // 13, 14 and unknown codes pass everything
      coefficients_ = BiquadCoefficients();
      break;
  }
}

bool BiquadSection::magnitudeResponse(float* values, int32_t count, float fmin, float fmax) const {
  if (!values) return false;
  const float stages = static_cast<float>(stagesOf(type_));
  const BiquadCoefficients& k = coefficients_;
  return FrequencyGridTable::forEachPoint(count, fmin, fmax, [&](int32_t i, double cosW, double sinW) {
    // Equal stages in series multiply their ratios, so their levels add: -3 dB from one stage
    // becomes -12 dB with four. values must have room for count entries.
    values[i] = ratioToDb(sectionRatio(k, cosW, sinW)) * stages;
  });
}

bool computeBandResponse(float* values, int32_t count, const EqBandSettings& settings, float fmin, float fmax) {
  BiquadSection section;
  // Needed before setParameters, which computes nothing when the settings equal the section's
  // starting values and would leave the coefficients undesigned.
  section.prepare();
  section.setParameters(settings.freq, settings.q, settings.type, settings.gain);
  return section.magnitudeResponse(values, count, fmin, fmax);
}
