#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "base/interpolators/interpolator.h"
#include "params/curves/iscalemarks.h"
#include "params/curves/paramcurve.h"

class MeterDisplayModel;

/// The scale of a level meter: maps a level parameter's linear fraction to
/// the meter's display position (and back) over its model's dB range, and
/// lists the scale marks.
///
/// Mapping: with the model's fader-law flag the shared fader-law table of
/// the meters (CurveLaws::meterCurveLaw, -144..+10 dB) places the levels;
/// otherwise the value interpolator (dB at a position) does; without one a
/// position is its own fraction.
///
/// Mark kinds: 1 every whole dB of the range; 2 fine marks; 3 labelled
/// marks. Kinds 2 and 3 use the custom marks when there are any, else the
/// defaults (fader law: -72, -48, -36, -24, -12, -6, 0, 6, 10; else kind 2
/// -60 to 0 in steps and 3 to 24 every 3 dB, kind 3 -60, -48, -36, -24, -12,
/// 0, 12, 24), walked from the range's minimum to its maximum.
///
/// Owned by its model (which it lends itself to) and lent to the model's
/// parameters as their curve; parameters retain it and may outlive the
/// model, so the model detaches it when it goes: a detached curve maps
/// positions unchanged and has no marks. The interpolator is lent: it must
/// outlive the curve (the speaker meters use shared static tables).
class MeterScaleCurve : public ParamCurve, public IScaleMarks {
 public:
  static constexpr int32_t kMarksEveryDb = 1;
  static constexpr int32_t kMarksFine = 2;
  static constexpr int32_t kMarksLabelled = 3;

  /// model: lent, the owner.
  explicit MeterScaleCurve(const MeterDisplayModel* model) : model_(model) {}
  MeterScaleCurve(const MeterScaleCurve&) = delete;
  MeterScaleCurve& operator=(const MeterScaleCurve&) = delete;

  /// A scale curve belongs to one model and is not copied: null.
  Object* clone() const override { return nullptr; }

  /// IScaleMarks (retained), then ParamCurve's.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(ParamCurve)

  // --- mapping ---
  /// Display position x to the linear fraction 0..1 of the model's range.
  double toLinear(double x) const;
  /// Linear fraction p (clamped to 0..1) to the display position.
  double toDisplay(double p) const;
  /// The dB level shown at display position x (a meter's readout).
  double displayToLevel(double x) const;
  double positionToNormalized(double position) const override { return toLinear(position); }
  double normalizedToPosition(double normalized) const override { return toDisplay(normalized); }

  /// interpolator: lent (see the class), null removes it.
  void setInterpolator(const Core::Interpolator* interpolator) { interpolator_ = interpolator; }
  const Core::Interpolator* getInterpolator() const { return interpolator_; }

  // --- marks ---
  /// Replaces the custom marks by count dB values (null or count <= 0
  /// removes them). False, marks unchanged, when memory runs out.
  bool setCustomMarks(const float* marks, int32_t count);
  int32_t getCustomMarkCount() const { return marks_.count(); }
  /// Lent.
  const Core::Vector<float>& getCustomMarks() const { return marks_; }
  /// Custom mark index in dB; 0 outside the list.
  float getCustomMark(int32_t index) const { return marks_.at(index); }

  /// The marks of kind before the walk over the range (0 for an unknown kind).
  int32_t markCount(int32_t kind) const;
  /// Mark i of kind before the walk, in dB (0 outside the list).
  float markValue(int32_t kind, int32_t index) const;

  // --- IScaleMarks ---
  /// Kind 1: markCount; kinds 2 and 3: the marks within the model's range,
  /// plus one at the maximum when flag 0x40 is set and the marks stop short
  /// of it. 0 for other kinds or when detached.
  int32_t countMarks(int32_t kind) const override;
  /// Mark index of the counted marks: its display position and, when label
  /// is not null, its dB rounded to a whole number appended. False, nothing
  /// written, outside 0..countMarks-1.
  bool getMark(double& position, String* label, int32_t kind, int32_t index) const override;
  /// True when the counted mark index is 0 dB.
  bool isUnityMark(int32_t kind, int32_t index) const override;
  bool isZeroMark(int32_t kind, int32_t index) const { return isUnityMark(kind, index); }

  /// Called by the model as it goes: forgets the model and the interpolator.
  void detach() {
    model_ = nullptr;
    interpolator_ = nullptr;
  }

 private:
  bool faderLaw() const;
  /// Walks the marks of kind over the range, up to and including the
  /// counted mark wanted (whose dB goes to *db), or all of them for wanted
  /// -1; answers the number counted.
  int32_t walkMarks(int32_t kind, int32_t wanted, float* db) const;
  /// The dB of counted mark index of kind; false when there is none.
  bool countedMark(int32_t kind, int32_t index, float& db) const;
  /// The display position of a level in dB.
  double levelPosition(double db) const;

  const MeterDisplayModel* model_;
  const Core::Interpolator* interpolator_ = nullptr;
  Core::Vector<float> marks_;
};
