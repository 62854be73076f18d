#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

struct EqDisplayRange;

/// The two bands of a crossover or high-pass/low-pass block as its display
/// sees them: band 0 the high-pass, band 1 the low-pass.
class ICrossoverCurveSource : public IUnknown {
 public:
  static constexpr UID iid{0x161DFFE4, 0xC7EC, 0x44D6, 0xBF, 0x15, 0x74, 0x97, 0xCE, 0x56, 0xE5, 0xDB};

  /// Lent; lives as long as the component.
  virtual const EqDisplayRange& getDisplayRange() const = 0;
  /// Hz; 0 without a frequency parameter.
  virtual float getBandFreq(int32_t band) const = 0;
  /// The band's filter code (see XOverFilterCode); 0 when its type has none.
  virtual int32_t getBandFilterCode(int32_t band) const = 0;
  virtual bool isBandActive(int32_t band) const = 0;
  /// Writes count dB values over the display range into values (the
  /// caller's buffer). False when nothing was written: a band other than 0
  /// or 1, or a filter code without a curve (the display skips the band).
  virtual bool getBandResponse(float* values, int32_t band, int32_t count) = 0;

 protected:
  ~ICrossoverCurveSource() = default;
};
