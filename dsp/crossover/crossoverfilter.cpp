/*
 * Designs a low-pass or high-pass crossover as one or two biquad sections and computes its
 * magnitude curve in decibels. setParameters() stores a usable frequency and the type code,
 * derives from the code how the sections combine, and calls design() when something changed;
 * prepare() redesigns regardless. design() fills the two coefficient sets that magnitudeResponse()
 * later reads. The form and the coefficients must belong to the same code, since the response
 * multiplies cascaded sections but adds parallel ones as complex numbers.
 */
#include "dsp/crossover/crossoverfilter.h"

#include <algorithm>
#include <cmath>

#include "dsp/curves/frequencygridtable.h"
#include "dsp/curves/responsemath.h"

using namespace ResponseMath;

namespace {

constexpr float kNewFreq = 1000.0f;
// A frequency above 0 keeps the cotangent in design() finite and its later division by q defined.
constexpr float kMinFreq = 0.01f;
// Just under half the sample rate, so the angle phi stays below a quarter turn, where the tangent
// is still finite and positive.
constexpr float kMaxFreq = static_cast<float>(0.499 * kSampleRate);
constexpr double kPeriod = 1.0 / kSampleRate;
constexpr double kSqrt2 = f32(1.4142135);

// h is the cotangent of the cutoff angle. The gain is 1 at frequency 0, where the numerator sum 2n
// equals the denominator sum, and 0 at half the sample rate. With h = 1 the result is {0.5, 0.5,
// 0, 0, 0}.
BiquadCoefficients lowPass6(double h) {
  const double n = 1.0 / (h + 1.0);
  return {n, n, 0.0, (1.0 - h) * n, 0.0};
}

// Same denominator as lowPass6(), but b0 and b1 cancel at frequency 0 and the gain reaches 1 at
// half the sample rate.
BiquadCoefficients highPass6(double h) {
  const double n = 1.0 / (h + 1.0);
  return {h * n, -h * n, 0.0, (1.0 - h) * n, 0.0};
}

/// A second-order Butterworth-type section with damping c; the numerator is
/// {1, 2, 1} for a low-pass, {h^2, -2 h^2, h^2} for a high-pass.
BiquadCoefficients secondOrder(double h, double c, bool high) {
  const double h2 = h * h;
  const double n = 1.0 / (c * h + 1.0 + h2);
  // The factor h^2 brings the high-pass to gain 1 at half the sample rate; the low-pass has gain 1
  // at frequency 0 without it. At the cutoff either kind has gain 1 / c.
  const double b = high ? h2 * n : n;
  return {b, high ? -2.0 * b : 2.0 * b, b, 2.0 * (1.0 - h2) * n, (1.0 - c * h + h2) * n};
}

/// A complex number, for the sum of the parallel forms.
struct Complex {
  double re;
  double im;
  Complex operator+(const Complex& o) const { return {re + o.re, im + o.im}; }
  Complex operator*(const Complex& o) const { return {re * o.re - im * o.im, re * o.im + im * o.re}; }
  // The squared magnitude; magnitudeResponse() takes one square root at the end instead of one per
  // factor.
  double norm() const { return re * re + im * im; }
};

/// p0 + p1 z^-1 + p2 z^-2, given z^-1 and z^-2.
Complex polynomialAt(double p0, double p1, double p2, const Complex& z1, const Complex& z2) {
  // p0 is real and so adds nothing to the imaginary part.
  return {p0 + p1 * z1.re + p2 * z2.re, p1 * z1.im + p2 * z2.im};
}

}  // namespace

CrossoverFilter::CrossoverFilter() = default;

// In the codes, 0x100 marks a high-pass, the leading digit 0 to 3 a slope of 6 to 24 dB, and the
// last digit the family: 0 Butterworth, 1 Bessel, 2 two equal sections. So 0x30102 is a 24 dB
// high-pass made of two equal 12 dB sections, a cascade. A code added here also needs a case in
// design(), or its sections stay at their defaults.
CrossoverFilter::Form CrossoverFilter::formOf(int32_t code) {
  switch (code) {
    case 0x00000:
    case 0x00001:
    case 0x00100:
    case 0x00101:
    case 0x10000:
    case 0x10001:
    case 0x10100:
    case 0x10101:
      return kSingle;
    case 0x10002:
    case 0x10102:
    case 0x20000:
    case 0x20100:
    case 0x30000:
    case 0x30100:
    case 0x30002:
    case 0x30102:
      return kCascade;
    case 0x20001:
    case 0x20101:
    case 0x30001:
    case 0x30101:
      return kParallel;
    default:
      return kNoForm;
  }
}

void CrossoverFilter::prepare() { design(); }

void CrossoverFilter::setParameters(float freq, int32_t code) {
  const int32_t previous = code_;
  code_ = code;
  form_ = formOf(code);
  // NaN and the infinities go to kNewFreq instead of an end of the range; std::clamp would let NaN
  // through into the coefficients.
  freq = std::isfinite(freq) ? std::clamp(freq, kMinFreq, kMaxFreq) : kNewFreq;
  // Compared after clamping, so two different requests above kMaxFreq count as the same frequency
  // and cause no redesign.
  const bool freqChanged = freq != freq_;
  freq_ = freq;
  if (code != previous || freqChanged) design();
}

void CrossoverFilter::design() {
  const double f = freq_;
  const double phi = f * kPiOverRate;
  // A cutoff at a quarter of the sample rate gives phi = pi/4, h = 1 and w = pi/2.
  const double h = 1.0 / std::tan(phi);
  const double w = 2.0 * phi;
  const double t = kPeriod;
  // Resetting both keeps a single-section design from leaving the previous second section behind,
  // and leaves defaults for an unknown code.
  first_ = BiquadCoefficients();
  second_ = BiquadCoefficients();
  switch (code_) {
    case 0x00000:
    case 0x00001:
      first_ = lowPass6(h);
      break;
    case 0x00100:
    case 0x00101:
      first_ = highPass6(h);
      break;
    case 0x10000:
    case 0x10100:
      first_ = secondOrder(h, kSqrt2, code_ == 0x10100);
      break;
    case 0x30002:
    case 0x30102:
      // Each section is 3 dB down at the cutoff, so the pair is 6 dB down there.
      first_ = second_ = secondOrder(h, kSqrt2, code_ == 0x30102);
      break;
    case 0x10001: {  // Bessel low-pass 12 dB, impulse invariance
      const double e = std::exp(-f32(0.8660254) * w);
      // The poles have radius e and angle w / 2; the last term is e squared, because 1.7320508 is
      // twice 0.8660254.
      first_ = {2.0 * w * e * std::sin(w / 2.0), 0.0, 0.0, -2.0 * e * std::cos(w / 2.0), std::exp(-f32(1.7320508) * w)};
      break;
    }
    case 0x10101: {  // Bessel high-pass 12 dB, bilinear
      const double b = 2.0 * (f32(32.330757) * f) * t;
      const double q2 = (f32(1.7152) * f) * f * f32(67.71338) * t * t;
      // Dividing by n makes the leading denominator coefficient 1, which the five stored values
      // leave implicit.
      const double n = q2 + 12.0 + b;
      first_ = {12.0 / n, -24.0 / n, 12.0 / n, (2.0 * q2 - 24.0) / n, (12.0 - b + q2) / n};
      break;
    }
    case 0x10002:
      first_ = second_ = lowPass6(h);
      break;
    case 0x10102:
      first_ = second_ = highPass6(h);
      break;
    case 0x20000:
    case 0x20100: {  // Butterworth 18 dB, with phi in place of the tangent
      const double n1 = 1.0 / (phi + 1.0);
      const double n2 = 1.0 / (phi * phi + phi + 1.0);
      const double d1 = 2.0 * (phi * phi - 1.0) * n2;
      const double d2 = (phi * phi - phi + 1.0) * n2;
      if (code_ == 0x20000) {
        // r sets the gain at frequency 0 to 1: the numerator sum r * phi * (1 + 3 * phi) becomes 4
        // * phi^2, which is also the denominator sum, both before the factor n2.
        const double r = 4.0 * phi / (3.0 * phi + 1.0);
        first_ = {phi * n1, phi * n1, 0.0, (phi - 1.0) * n1, 0.0};
        second_ = {r * phi * n2, 2.0 * r * phi * phi * n2, r * phi * phi * n2, d1, d2};
      } else {
        first_ = {n1, -n1, 0.0, (phi - 1.0) * n1, 0.0};
        second_ = {n2, -2.0 * n2, n2, d1, d2};
      }
      break;
    }
    case 0x30000:
    case 0x30100:
      // The two dampings differ so that the gains at the cutoff, about 1.31 and 0.54, multiply to
      // 0.708, which is 3 dB down.
      first_ = secondOrder(h, f32(0.76485294), code_ == 0x30100);
      second_ = secondOrder(h, f32(1.845845), code_ == 0x30100);
      break;
    case 0x20001: {  // Bessel low-pass 18 dB, impulse invariance of the third-order poles
      const double c = f * kPiOverRate * f32(1.1409013);
      const double e1 = std::exp(-f32(1.8389074) * c);
      const double e2 = std::exp(-f32(2.3221853) * c);
      const double a = f32(4.5297923) * c;
      const double tc = f32(1.7543808) * c;
      // A real pole here and a pole pair in second_, to be added. The leading terms a and -a
      // cancel, so the summed impulse response starts at 0.
      first_ = {a, 0.0, 0.0, -e2, 0.0};
      second_ = {-a, a * e1 * (std::cos(tc) + f32(0.57000166) * (f32(1.8389074) - f32(1.3556294)) * std::sin(tc)), 0.0,
                 -2.0 * e1 * std::cos(tc), std::exp(-f32(3.6778147) * c)};
      break;
    }
    case 0x30001: {  // Bessel low-pass 24 dB, impulse invariance of the fourth-order poles
      const double c = f32(0.9478673) * phi;
      const double q = 2.9778128654699354 * f;
      const double e = -f32(0.3005907) * q;
      // q cancels out: s is -c / 0.3005907 and e / q below is -0.3005907, so the frequency acts
      // through c alone.
      const double s = q * c / e;
      const double e1 = std::exp(-f32(2.1037893) * c);
      const double e2 = std::exp(-f32(2.8962107) * c);
      const double t1 = f32(2.657418) * c;
      const double t2 = f32(0.8672342) * c;
      first_ = {s, -s * e1 * (std::cos(t1) + (f32(7.1218576) * e / q + f32(0.79166675)) * std::sin(t1)), 0.0,
                -2.0 * e1 * std::cos(t1), std::exp(-f32(4.2075787) * c)};
      second_ = {-s, s * e2 * (std::cos(t2) + (f32(27.902704) * e / q + f32(3.3395946)) * std::sin(t2)), 0.0,
                 -2.0 * e2 * std::cos(t2), std::exp(-f32(5.7924213) * c)};
      break;
    }
    case 0x20101: {  // Bessel high-pass 18 dB, bilinear
      const double p = (2.0 * (f32(40.138729) * f - f32(63.570648) * f) + 2.0 * (f32(48.079979) * f)) * t;
      const double k = f32(15.379414);
      first_ = {30.0 / (p + k), -30.0 / (p + k), 0.0, (p - k) / (p + k), 0.0};
      const double f2 = f * f;
      const double g = f32(1195.0706) * f2 - f32(1892.7208) * f2 + f32(1431.5093) * f2;
      const double l = (f32(707.317) * f + 2.0 * (f32(295.24564) * f - f32(467.60214) * f)) * t;
      const double r = -2.0 * (f32(223.30125) * f) * t;
      const double gtt = g * t * t;
      const double m = gtt + f32(85.55931) + l;
      // r enters b0 and b2 with opposite signs and drops out at frequency 0, where the numerator
      // sums to 0. At half the sample rate the two sections give about 1.951 and -0.951, which add
      // up to 1; changing one section's constants alone breaks that balance.
      second_ = {(r - f32(81.33777)) / m, f32(162.67554) / m, (-f32(81.33777) - r) / m,
                 (2.0 * gtt - f32(171.11862)) / m, (f32(85.55931) - l + gtt) / m};
      break;
    }
    case 0x30101: {  // Bessel high-pass 24 dB, bilinear
      const double ff = f32(3.1489) * f;
      const double f2 = f * f;
      const double q4 =
          f32(9.869605) *
          (f32(9.140131) * (f32(702.16992) * f2 - (f32(911.26483) * f2 + f32(966.65192) * f2)) + f32(3313.4663) * f2 +
           f32(11.4878006) * (f32(1330.7546) * f2 - f32(966.65192) * f2) + f32(5234.2144) * f2);
      // An ordinary number, the squared frequency term scaled by the sample period, not the z of
      // the transfer function. Both denominators use it.
      const double z = q4 * t * t;
      const double x = f32(28.714569) * (f32(205.09479) * ff - (f32(266.16873) * ff + f32(282.34656) * ff));
      const double l = (f32(72.179985) * (f32(388.69629) * ff - f32(282.34656) * ff) + f32(7843.5122) * ff + x) +
                       (f32(7843.5122) * ff + x);
      const double u = 883.5915184020996 * ff - 1216.4084815979004 * ff;
      const double v = 2.0 * -f32(3.1415927) * u * t;
      const double d0 = z + f32(1828.7871) + l * t;
      first_ = {(v + f32(4841.6528)) / d0, -f32(9683.3057) / d0, (f32(4841.6528) - v) / d0,
                (2.0 * z - f32(3657.5742)) / d0, (f32(1828.7871) - l * t + z) / d0};
      const double y = f32(28.714569) * (f32(148.97957) * ff - (f32(193.34329) * ff + f32(205.09479) * ff));
      const double m = (f32(72.179985) * (f32(282.34656) * ff - f32(205.09479) * ff) + f32(5697.4785) * ff + y) +
                       (f32(5697.4785) * ff + y);
      const double wv = 2.0 * (f32(2775.8845) * ff - f32(3821.46) * ff) * t;
      const double d1 = z + f32(2298.5156) + m * t;
      // Its sign is opposite to that of first_: at half the sample rate the sections give about
      // 2.647 and -1.647, so their sum is 1.
      second_ = {(wv - f32(3786.7285)) / d1, f32(7573.457) / d1, (-f32(3786.7285) - wv) / d1,
                 (2.0 * z - f32(4597.0313)) / d1, (f32(2298.5156) - m * t + z) / d1};
      break;
    }
    default:  // no design
      break;
  }
}

bool CrossoverFilter::magnitudeResponse(float* values, int32_t count, float fmin, float fmax) const {
  // Leaves values untouched when there is no buffer or the code has no design.
  if (!values || form_ == kNoForm) return false;
  const BiquadCoefficients& a = first_;
  const BiquadCoefficients& b = second_;
  if (form_ != kParallel) {
    const bool cascade = form_ == kCascade;
    return FrequencyGridTable::forEachPoint(count, fmin, fmax, [&](int32_t i, double cosW, double sinW) {
      const double r = sectionRatio(a, cosW, sinW);
      // In series the magnitudes simply multiply, so phase can be ignored; the parallel sum below
      // cannot do that.
      values[i] = ratioToDb(cascade ? r * sectionRatio(b, cosW, sinW) : r);
    });
  }
  // The parallel forms: |H1 + H2| = |N1 D2 + N2 D1| / (|D1| |D2|), with an
  // exact square root.
  return FrequencyGridTable::forEachPoint(count, fmin, fmax, [&](int32_t i, double cosW, double sinW) {
    // On the unit circle z^-1 is cos w - j sin w, hence the negated sine.
    const Complex z1{cosW, -sinW};  // z^-1
    const Complex z2 = z1 * z1;
    const Complex n1 = polynomialAt(a.b0, a.b1, a.b2, z1, z2);
    const Complex d1 = polynomialAt(1.0, a.d1, a.d2, z1, z2);
    const Complex n2 = polynomialAt(b.b0, b.b1, b.b2, z1, z2);
    const Complex d2 = polynomialAt(1.0, b.d1, b.d2, z1, z2);
    const double below = d1.norm() * d2.norm();
    const double above = (n1 * d2 + n2 * d1).norm();
    // A zero denominator means a pole exactly at this frequency: a non-zero numerator then yields
    // a finite ratio above kCeilingRatio instead of infinity, and 0 / 0 yields 0 instead of NaN.
    values[i] = ratioToDb(below > 0.0 ? std::sqrt(above / below) : (above > 0.0 ? 2.0 * kCeilingRatio : 0.0));
  });
}
