#pragma once

#include <cstdint>

#include "params/curves/iscalemarks.h"
#include "params/curves/paramcurve.h"

/// A frequency range along a logarithmic (or linear) axis: the position 0..1
/// of a frequency, and the grid frequencies at which a painter draws lines
/// and labels. Also a parameter curve over the logarithmic axis.
///
/// Mark kinds: 0 major (20, 50, 100, 200, 500, 1k, 2k, 5k, 10k, 20k Hz),
/// 1 minor (20 to 100 Hz every 10, to 1 kHz every 100, to 10 kHz every
/// 1000, then 15k and 20k); a kind counts its entries within the range.
/// Labels: the whole frequency, in kHz with " k" from 1000 Hz up, and " Hz"
/// appended with units ("500", "1 k", "500 Hz", "1 kHz").
///
/// A counted object (class ParamCurve); holds nothing but numbers.
class FrequencyAxis : public ParamCurve, public IScaleMarks {
 public:
  static constexpr int32_t kMajorMarks = 0;
  static constexpr int32_t kMinorMarks = 1;

  /// Range 20 to 20000 Hz.
  explicit FrequencyAxis(bool logarithmic = true, bool units = false);
  FrequencyAxis(const FrequencyAxis& other) = default;

  Object* clone() const override { return new FrequencyAxis(*this); }

  /// IScaleMarks (retained), then ParamCurve's.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(ParamCurve)

  /// Sets the range and its scales. The positions need 0 < min < max (both
  /// finite): any other range is refused (false) and the old one kept.
  bool setRange(float min, float max);
  double getMin() const { return min_; }
  double getMax() const { return max_; }
  bool isLogarithmic() const { return logarithmic_; }
  /// Positions from now on logarithmic (true) or linear in frequency.
  void setLogarithmic(bool logarithmic) { logarithmic_ = logarithmic; }
  bool hasUnits() const { return units_; }
  /// Labels from now on end in " Hz" (" kHz") when true.
  void setUnits(bool units) { units_ = units; }

  /// The frequency's position, clamped to the range: 0 at min, 1 at max.
  double positionOf(double frequency) const;

  /// Curve position x to the linear fraction of the range, always through
  /// the logarithmic axis.
  double positionToNormalized(double position) const override;
  /// Linear fraction x of the range (clamped to it) to the axis position.
  double normalizedToPosition(double normalized) const override;

  // --- IScaleMarks ---
  /// The entries of the kind's table within the range; 0 for other kinds.
  int32_t countMarks(int32_t kind) const override;
  /// Entry index of the walk over the range: its position, and its label
  /// appended to *label when not null. An index past the walk takes the
  /// entry at which it stopped (the first above the range, or the last),
  /// drawn at the nearest end. False, nothing written, for another kind or
  /// a negative index.
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  /// False: a frequency axis has no zero mark.
  bool isUnityMark(int32_t, int32_t) const override { return false; }

 private:
  bool logarithmic_;
  bool units_;
  double min_ = 0;
  double max_ = 0;
  double linearScale_ = 0;
  double log2Min_ = 0;
  double log2Max_ = 0;
  double logScale_ = 0;
};
