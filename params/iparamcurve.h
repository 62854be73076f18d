#pragma once
// The mapping between a parameter's linear normalised value (0..1 over its
// range) and the position a control shows (0..1).

#include "platform/text/iunknown.h"

class IParamCurve : public IUnknown {
 public:
  static constexpr UID iid{0xFCD72F78, 0x6AA7, 0x402F, 0x95, 0x45, 0x0F, 0xAD, 0x30, 0x04, 0xD9, 0x2C};

  /// Display position to normalised value.
  virtual double positionToNormalized(double position) const = 0;
  /// Normalised value to display position.
  virtual double normalizedToPosition(double normalized) const = 0;
  /// The position reached when the value change between the positions from
  /// and to is applied at position.
  virtual double movePosition(double from, double to, double position) const = 0;
  /// The class name of the curve's interpolator (lent), or null.
  virtual const char* getInterpolatorName() const = 0;

 protected:
  ~IParamCurve() = default;
};
