#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "params/curves/iscalemarks.h"

/// A dB axis for curve and spectrum displays: fixed tick tables (kind 0
/// major, kind 1 minor; a narrow and a wide set) walked over the range
/// min..max, positions (value - min) x scale, labels the whole dB with
/// leading blanks and, with units, " dB".
///
/// Owns nothing. The owner keeps scale at 1 / (max - min) through setRange.
class DbAxis : public Object, public IScaleMarks {
  DECLARE_CLASS(DbAxis, Object)

 public:
  /// min -24, max 24, scale 1/48, no units, narrow ticks.
  DbAxis() = default;
  DbAxis(const DbAxis&) = default;

  /// IScaleMarks (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// min, max and scale = 1 / (max - min); scale 0 for a range that is not
  /// a positive finite span (every mark then sits at 0).
  void setRange(float min, float max);
  float getMin() const { return min_; }
  float getMax() const { return max_; }
  float getScale() const { return scale_; }
  void setUnits(bool units) { units_ = units; }
  bool hasUnits() const { return units_; }
  void setWideTicks(bool wide) { wideTicks_ = wide; }
  bool hasWideTicks() const { return wideTicks_; }

  // --- IScaleMarks ---
  /// Kind 0 major, 1 minor, others 0: the table's entries within min..max.
  int32_t countMarks(int32_t kind) const override;
  /// The index-th entry within the range; when the walk stops first, the
  /// entry it stopped at (or the table's last). False for another kind.
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  /// A dB axis highlights no mark: false.
  bool isUnityMark(int32_t, int32_t) const override { return false; }

 private:
  bool units_ = false;
  float min_ = -24.f;
  float max_ = 24.f;
  float scale_ = 1.f / 48.f;
  bool wideTicks_ = false;
};
