#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;

/// A control a person tunes one parameter with, drawn by itself in a small
/// box. What it shows and how it answers follows the parameter's kind:
///   - on/off: lit while on; a click switches it;
///   - list: the entry's text between two arrows; a click on the left half
///     takes the entry before, on the right half the one after;
///   - number: a bar filled up to the value's display position with the
///     value's text over it; a press puts the value where the pointer is
///     across the box, a drag follows the pointer.
/// The wheel steps any of them. Every change is one edit of the parameter
/// (beginEdit ... endEdit), sent on with update, so a device parameter goes
/// to the device; a value that changes elsewhere redraws the box.
///
/// Holds one reference to the parameter and observes it while it lives; a
/// read-only or disabled parameter is shown but takes no input. GUI thread
/// only.
class ParamControl : public UserControl {
  DECLARE_CLASS(ParamControl, UserControl)
 public:
  static constexpr uint32_t kBackColor = 0xFF352E2Au;
  /// The lit part: the bar of a number, the box of a switch that is on.
  static constexpr uint32_t kLitColor = 0xFFA56F3Du;

  ParamControl();
  /// The control in bounds for parameter (retained; null shows an empty
  /// box); label, when not empty, is written before the value.
  ParamControl(const Rect& bounds, IParameter* parameter, const std::string& label = std::string());
  ParamControl(const ParamControl& other);
  ~ParamControl() override;

  /// Lent; null when it has none.
  IParameter* getParameter() const { return parameter_.get(); }
  /// The text the box shows: label, then the value's text.
  std::string getText() const;
  /// Whether a press may change the parameter now.
  bool acceptsInput() const;

  /// A press on an adjustable parameter: a tracker of the press (count 1
  /// for the caller), else null.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// The wheel: one step up (away from the user) or down; false when the
  /// control takes no input.
  bool onCategory3(GuiEvent& event) override;
  void draw(const DrawEvent& event) override;
  /// "changed" and "rangeChanged" of the parameter redraw the box.
  void notify(ISubject* subject, IMessage& message) override;

  // --- the edits the input above makes (each one whole edit) ---
  /// Switches an on/off parameter, or takes the list entry before
  /// (forward false) or after (true).
  void step(bool forward);
  /// Sets the display position (0 to 1, clamped).
  void setPosition(double position);
  /// The display position of column x of the box (0 to 1).
  double positionAt(int32_t x) const;

 private:
  class Tracker;
  /// The changes of step and setPosition, inside an edit begun elsewhere.
  void stepValue(bool forward);
  void moveTo(double position);
  void stopObserving();

  ObjectReference<IParameter> parameter_;
  std::string label_;
  bool observing_ = false;
};
