#pragma once

/// One digital filter section, H(z) = (b0 + b1 z^-1 + b2 z^-2) /
/// (1 + d1 z^-1 + d2 z^-2), in double precision. A new one passes every
/// signal unchanged (b0 = 1, the rest 0).
struct BiquadCoefficients {
  double b0 = 1.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double d1 = 0.0;
  double d2 = 0.0;

  bool operator==(const BiquadCoefficients&) const = default;
};
