#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;
class Component;

/// The band table of an EQ: a row per band with its number and a control
/// per value (on, type, frequency, gain, Q), each a ParamControlView box on
/// the EQ's own parameter ("eqbandonN", "eqtypeN", "eqfreqN", "eqgainN",
/// "eqqN"), under a line of column heads. So a band's values are read and
/// typed here as any control's (a press, a drag, the wheel, the arrow keys,
/// typed text), and every change goes wherever a change of that parameter
/// goes (the device, or the members of a group). A value the EQ lacks
/// leaves its cell empty. The row of the EQ's selected band ("currentBand",
/// the band whose handle was dragged last) is framed and its number drawn
/// on the accent colour. The speaker inspector and the group settings show
/// their EQs through it.
///
/// The controls are children of its native view; holds one reference to
/// the EQ's selected-band parameter and observes it while it lives; the EQ
/// itself is only looked into while the table is made. GUI thread only.
class EqBandTable : public UserControl {
  DECLARE_CLASS(EqBandTable, UserControl)
 public:
  static constexpr int32_t kBands = 8;
  static constexpr int32_t kValueColumns = 5;
  /// The table's size: the column heads, then a row per band.
  static constexpr int32_t kWidth = 400;
  static constexpr int32_t kHeadHeight = 16;
  static constexpr int32_t kRowHeight = 20;
  static constexpr int32_t kRowStep = 22;
  static constexpr int32_t kHeight = kHeadHeight + kBands * kRowStep;

  EqBandTable();
  /// The table of eq's bands (lent: looked into only here; null: an empty
  /// table) at bounds.
  EqBandTable(const Rect& bounds, Component* eq);
  EqBandTable(const EqBandTable& other);
  ~EqBandTable() override;

  /// The name of the parameter of band (0-based) in column (0: on, 1: type,
  /// 2: frequency, 3: gain, 4: Q), "eqfreq3" for band 2's frequency.
  static std::string parameterName(int32_t band, int32_t column);
  /// What the control of band (0-based) in column sets, as its tooltip
  /// names it ("EQ band 3 frequency").
  static std::string description(int32_t band, int32_t column);
  /// Where the control of band in column lies in the table.
  static Rect cellRect(int32_t band, int32_t column);
  /// The controls placed (the EQ has their parameters).
  int32_t countControls() const { return controls_; }
  /// The band (0-based) whose row is highlighted; -1: none.
  int32_t highlightedBand() const;

  void draw(const DrawEvent& event) override;
  /// Redraws when the selected band changes; lets it go on "destroyed".
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void stopObserving();

  int32_t controls_ = 0;
  ObjectReference<IParameter> currentBand_;
  bool observing_ = false;
};
