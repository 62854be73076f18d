#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;

/// A control a person tunes one parameter with, drawn by the parameter's
/// kind:
/// - a toggle: a switch reading "On" or "Off"; a press flips it;
/// - a number: a bar filled to the value's display position with the
///   value's text (its formatter's) on it; a press puts the value where the
///   pointer is on the bar, a drag follows the pointer;
/// - a list: its entry between "<" and ">", which step it;
/// - a command: a button that runs it;
/// - a text: the text, read only.
/// The wheel steps toggles, lists and numbers (a float by a hundredth of
/// its bar).
///
/// Its layout is chosen when it is made: a row of a settings form has a
/// title column on the left and "-"/"+" ends on a number's bar; a small box
/// of a tuning page (kBox) writes its title before the value and has no
/// ends, so a press on a list's left half takes the entry before and on its
/// right half the one after, and a number's bar spans the box.
///
/// Every change is one edit (beginEdit ... endEdit; a press with its drag
/// is one), set with update, so it reaches the parameter's controller (and
/// a device or the members of a group) as any user edit does. A disabled
/// or read-only parameter is drawn dimmed and not changed.
///
/// Holds one reference to the parameter and observes it while it lives
/// (redraws on "changed" and "rangeChanged"; lets go on "destroyed"). GUI
/// thread only.
class ParamControlView : public UserControl {
  DECLARE_CLASS(ParamControlView, UserControl)
 public:
  /// A row's height.
  static constexpr int32_t kHeight = 26;
  /// The width of a row's title column.
  static constexpr int32_t kTitleWidth = 150;
  /// The width of a row's "-" and "+" ends of a number, and of "<" and ">".
  static constexpr int32_t kStepWidth = 22;
  /// The width of a toggle's switch beside a title column.
  static constexpr int32_t kSwitchWidth = 64;

  /// Where the parts go: the title column's width (0: the title is written
  /// in the control, before the value) and the step ends' width (0: none).
  struct Layout {
    int32_t titleWidth;
    int32_t stepWidth;
  };
  /// A row of a settings form.
  static constexpr Layout kRow{kTitleWidth, kStepWidth};
  /// A small box of a tuning page.
  static constexpr Layout kBox{0, 0};

  ParamControlView();
  /// The control in bounds for parameter (retained; null: an empty one)
  /// under title (empty: the parameter's name in a title column, nothing
  /// in a box).
  ParamControlView(const Rect& bounds, IParameter* parameter, const std::string& title = std::string(),
                   Layout layout = kRow);
  ParamControlView(const ParamControlView& other);
  ~ParamControlView() override;

  /// Lent; null for an empty control.
  IParameter* getParameter() const { return parameter_.get(); }
  const std::string& getTitle() const { return title_; }
  /// The control's part of the view, right of the title column (view
  /// coordinates).
  Rect controlRect() const;
  /// The bar of a number or list between its step ends (view coordinates).
  Rect barRect() const;
  /// The value's text: the parameter's own, "On" or "Off" for a toggle,
  /// the title for a command; empty without a parameter.
  std::string valueText() const;
  /// The text the control shows: the value's text, after the title when
  /// the title has no column of its own.
  std::string text() const;
  /// True when a person may change the parameter here.
  bool isEditable() const;

  // --- the edits the input makes, each one whole edit; nothing when the
  // --- parameter is not editable ---
  /// Flips a toggle, runs a command, or steps a number or list down
  /// (forward false) or up.
  void step(bool forward);
  /// Sets a number or list to display position (0 to 1, clamped).
  void setPosition(double position);
  /// The display position of column x on the bar (0 to 1).
  double positionAt(int32_t x) const;

  void draw(const DrawEvent& event) override;
  /// A press on the control: a tracker of the press (count 1 for the
  /// caller) when it changes the parameter there, else null.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// The wheel: one step up (away from the user) or down; false when the
  /// control takes no wheel.
  bool onCategory3(GuiEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  class Tracker;
  /// What a press at a point does.
  enum class Action { kNone, kStepBack, kStepOn, kFollow };
  Action actionAt(const Point& where) const;
  /// The changes of step and setPosition, inside an edit begun elsewhere.
  void stepValue(bool forward);
  void moveTo(double position);
  void stopObserving();

  ObjectReference<IParameter> parameter_;
  std::string title_;
  Layout layout_ = kRow;
  bool observing_ = false;
};
