#pragma once

#include <cstdint>

#include "core/formatters/valueformatter.h"

/// The text of a meter level in dB: minus infinity ("-" and U+221E) at or
/// below the floor, else the level with 2 decimals above -10 dB, 1 above
/// -100 dB and none below (or a fixed count of decimals). A meter model owns
/// one and lends it to its peak parameters. Scans nothing.
class LevelTextFormatter : public ValueFormatter {
 public:
  static constexpr float kDefaultFloor = -144.f;

  LevelTextFormatter() : ValueFormatter(nullptr) {}

  void setFloor(float db) { floor_ = db; }
  float getFloor() const { return floor_; }
  /// decimals below 0: chosen by the level (see the class).
  void setDecimals(int32_t decimals) { decimals_ = decimals; }
  int32_t getDecimals() const { return decimals_; }

  /// The level text of value (a double, an integer converted, anything else
  /// 0; a NaN counts as silence). Always true.
  bool print(String& text, const Variant& value) const override;

 private:
  float floor_ = kDefaultFloor;
  int32_t decimals_ = -1;
};
