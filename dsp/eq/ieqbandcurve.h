#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

/// The curve of one EQ band between any two frequencies.
class IEqBandCurve : public IUnknown {
 public:
  static constexpr UID iid{0x12E8CD04, 0xBE82, 0x462F, 0x8C, 0x96, 0x42, 0xD6, 0xC6, 0x6A, 0xE8, 0xF6};

  /// Writes count dB values from fmin towards fmax into values (the caller's
  /// buffer), an inactive band with gain 0. False when nothing was written.
  virtual bool getBandCurve(float* values, int32_t band, int32_t count, float fmin, float fmax) = 0;

 protected:
  ~IEqBandCurve() = default;
};
