#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "dsp/spectrum/sonogrampainter.h"
#include "params/curves/iscalemarks.h"

/// The time axis of a waterfall: whole seconds over a signed span (negative
/// for the waterfalls: the marks count back from the newest line at
/// position 1). Mark n (kinds 0 and 1 alike) is the second first + n at
/// position (trunc(span) - span + n) x scale, labelled with that number and,
/// with units, " s".
///
/// A counted object; holds only numbers. At most kMaxMarks marks.
class SonogramPainter::TimeCurve : public Object, public IScaleMarks {
  DECLARE_CLASS(SonogramPainter::TimeCurve, Object)

 public:
  static constexpr int32_t kMaxMarks = 10000;

  TimeCurve() = default;
  TimeCurve(const TimeCurve& other) = default;

  /// IScaleMarks (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// span := t; first := ceil(t); scale := -1 / t for a negative t (else
  /// unchanged); count := 1 - first, kept within 0..kMaxMarks. A span that
  /// is not a number counts as 0.
  void setSpan(float t);
  float getSpan() const { return span_; }
  float getScale() const { return scale_; }
  int32_t getFirst() const { return first_; }
  void setUnits(bool units) { units_ = units; }
  bool hasUnits() const { return units_; }

  // --- IScaleMarks ---
  /// The count for kinds 0 and 1, else 0.
  int32_t countMarks(int32_t kind) const override;
  /// True for every kind and index: the position and the label of second
  /// first + index.
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  bool isUnityMark(int32_t, int32_t) const override { return false; }

 private:
  bool units_ = false;
  float span_ = 0.f;
  float scale_ = 1.f;
  int32_t count_ = 2;
  int32_t first_ = 0;
};
