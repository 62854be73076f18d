#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;

/// One setting on a form: its title on the left and, beside it, a control
/// that changes the parameter as a person edits it, drawn by the
/// parameter's kind:
/// - a toggle: a switch reading "On" or "Off"; a press flips it;
/// - a number: a bar filled to the value's position with the value's text
///   (its formatter's) on it; pressing and dragging sets the position, the
///   "-" and "+" ends step it;
/// - a list: its entry between "<" and ">", which step it;
/// - a command: a button that runs it;
/// - a text: the text, read only.
/// Every change goes through setValue with update, inside beginEdit and
/// endEdit, so it reaches the parameter's controller (and a device or the
/// members of a group) as any user edit does. A disabled or read-only
/// parameter is drawn dimmed and not changed.
///
/// Holds one reference to the parameter and observes it (redraws on
/// "changed"). GUI thread only.
class ParamControlView : public UserControl {
  DECLARE_CLASS(ParamControlView, UserControl)
 public:
  static constexpr int32_t kHeight = 26;
  /// The width of the title column.
  static constexpr int32_t kTitleWidth = 150;
  /// The width of the "-" and "+" ends of a number, and of "<" and ">".
  static constexpr int32_t kStepWidth = 22;

  ParamControlView();
  /// The row in bounds for parameter (retained; null: an empty row) under
  /// title (empty: the parameter's name).
  ParamControlView(const Rect& bounds, IParameter* parameter, const std::string& title = std::string());
  ParamControlView(const ParamControlView& other);
  ~ParamControlView() override;

  /// Lent; null for an empty row.
  IParameter* getParameter() const { return parameter_.get(); }
  const std::string& getTitle() const { return title_; }
  /// The control's part of the row (view coordinates).
  Rect controlRect() const;
  /// The bar of a number between its step ends (view coordinates).
  Rect barRect() const;
  /// The text the control shows now (the parameter's value text, "On" or
  /// "Off" for a toggle, the title for a command).
  std::string valueText() const;
  /// True when a person may change the parameter here.
  bool isEditable() const;
  /// Sets a number to the position of x on the bar (with update); false
  /// when the row is no editable number.
  bool setFromX(int32_t x);

  void draw(const DrawEvent& event) override;
  /// Toggles, steps, lists and commands act on a press.
  bool onMouseDown(const MouseEvent& event) override;
  /// A press on a number's bar tracks the pointer: the value follows it
  /// until the button is released.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  class BarTracker;
  /// Sets value with update as one edit.
  void edit(const Variant& value);
  /// One step down (-1) or up (+1) as one edit.
  void step(int32_t direction);

  ObjectReference<IParameter> parameter_;
  std::string title_;
};
