#pragma once

#include <cstdint>

#include "speakers/eq/dovrineqcomponent.h"

/// The EQ of a room's group settings. No device stands behind it, so it
/// sets the Q and gain ranges of a band for the band's type itself, as a
/// device does: a Notch has no gain and a Q of 5..40, a shelf a Q of
/// 0.3..1.25 (see kTypeRanges).
///
/// Owns what DovrinEqComponent owns. GUI thread only.
class DovrinGroupEqComponent : public DovrinEqComponent {
  DECLARE_CLASS_ABSTRACT(DovrinGroupEqComponent, DovrinEqComponent)
 public:
  /// The Q range of a band type ("Eq8ExtTypeList" order).
  struct QRange {
    float min;
    float def;
    float max;
  };
  static constexpr int32_t kTypeCount = 8;
  static constexpr QRange kTypeRanges[kTypeCount] = {
      {0.1f, 0.5f, 12.5f},  // Bell
      {5.f, 12.f, 40.f},    // Notch
      {0.1f, 0.5f, 12.5f},  // All Pass
      {0.3f, 0.7f, 1.25f},  // Low Shelf
      {0.3f, 0.7f, 1.25f},  // High Shelf
      {0.1f, 0.5f, 12.5f},  // Band Pass
      {0.5f, 0.8f, 2.0f},   // High Pass
      {0.5f, 0.8f, 2.0f},   // Low Pass
  };
  static constexpr int32_t kNotch = 1;

  DovrinGroupEqComponent() = default;

  /// As DovrinEqComponent; then "changed" of a band's type parameter sets
  /// the ranges of that band's Q (tag of the type + 2: a new "log" curve,
  /// the slider kept at its relative place) and gain (tag + 1) for the type,
  /// and each signals "rangeChanged". Types outside 0..7 change nothing.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void applyTypeRanges(IParameter* type);
};
