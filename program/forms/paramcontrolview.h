#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class IParameter;

/// A control a person tunes one parameter with, drawn by the parameter's
/// kind:
/// - a toggle: a switch reading "On" or "Off"; a press flips it;
/// - a number: a bar filled to the value's display position with the
///   value's text (its formatter's) on it. A drag on the bar moves the
///   value by the pointer's way from where the press began (the bar's width
///   is the whole range), never to the pointer, so a press alone changes
///   nothing; with Shift held the value moves a tenth as far (taking or
///   leaving Shift carries on from where the value is). Escape during the
///   drag puts back the value the press found. A double-click on the bar,
///   or Return while the control has the focus, asks for the value in the
///   text entry (ITextEntry) with the value's text, and the answer is read
///   by the parameter's own formatter ("−6" with a minus sign as "-6");
/// - a list: its entry between "<" and ">", which step it;
/// - a command: a button that runs it;
/// - a text: the text, read only.
/// The wheel steps toggles, lists and numbers (a float by a hundredth of
/// its bar); the arrow keys step numbers and lists as the wheel does (Up
/// and Right up), Page Up and Page Down ten such steps. Its tooltip names
/// what it sets and the range.
///
/// Its layout is chosen when it is made: a row of a settings form has a
/// title column on the left and "-"/"+" ends on a number's bar; a small box
/// of a tuning page (kBox) writes its title before the value and has no
/// ends, so a press on a list's left half takes the entry before and on its
/// right half the one after, and a number's bar spans the box.
///
/// Every change is one edit (beginEdit ... endEdit; a press with its drag
/// is one, so the device's echoes do not fight the drag), set with update, so it reaches the parameter's controller
/// (and a device or the members of a group) as any user edit does. A disabled or read-only parameter is drawn dimmed
/// and not changed.
///
/// Holds one reference to the parameter and observes it while it lives
/// (redraws on "changed" and "rangeChanged"; lets go on "destroyed"). GUI
/// thread only.
class ParamControlView : public UserControl {
  DECLARE_CLASS(ParamControlView, UserControl)
 public:
  /// Two presses on a number's bar this close in time (ms) and place
  /// (pixels) are a double-click.
  static constexpr int64_t kDoubleClickMs = 400;
  static constexpr int32_t kDoubleClickSlop = 4;
  /// The share of the pointer's way a drag moves the value with Shift held.
  static constexpr double kFineScale = 0.1;
  /// Steps of a float across its whole bar (the wheel, the arrow keys).
  static constexpr double kSteps = 100.0;
  /// The steps Page Up and Page Down make.
  static constexpr int32_t kCoarseSteps = 10;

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
  /// What the tooltip calls the parameter (empty: the title, else the
  /// parameter's name).
  void setDescription(const std::string& description) { description_ = description; }
  /// The tooltip: what the control sets and, for a number, its range
  /// ("Volume: -80.00 dB to 10.00 dB"); empty without a parameter.
  virtual std::string tooltipText() const;
  /// True while a drag of the bar is under way.
  bool isDragging() const { return drag_ != nullptr; }

  // --- the edits the input makes, each one whole edit; nothing when the
  // --- parameter is not editable ---
  /// Flips a toggle, runs a command, or steps a number or list down
  /// (forward false) or up.
  void step(bool forward);
  /// Steps a number or list count steps (negative: down) as one edit: a
  /// float by count hundredths of its bar, others count increments.
  void stepBy(int32_t count);
  /// Sets a number or list to display position (0 to 1, clamped).
  void setPosition(double position);
  /// Sets a number from text read by the parameter's formatter, as one
  /// edit; false (nothing changed) when it is no number of the parameter.
  bool setText(const std::string& text);
  /// Asks in the text entry (ITextEntry) under title with prompt, text
  /// proposed; true with the confirmed text in text, false (text kept)
  /// when canceled or no entry could be made.
  static bool askText(const std::string& title, const std::string& prompt, std::string& text);
  /// Asks for a number's value in the text entry and sets what is
  /// confirmed; false when canceled or not a number.
  bool enterText();
  /// The display position of column x on the bar (0 to 1).
  double positionAt(int32_t x) const;

  void draw(const DrawEvent& event) override;
  /// A press on the control: a tracker of the press (count 1 for the
  /// caller) when it changes the parameter there, else null.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// The wheel: one step up (away from the user) or down; false when the
  /// control takes no wheel.
  bool onWheel(GuiEvent& event) override;
  /// Keys (class 1, type 0): Escape ends a drag under way and puts the
  /// value back; arrows and Page keys step; Return opens the text entry.
  /// False for every other key (and Escape without a drag), so the form
  /// hears it.
  bool onKeyDown(GuiEvent& event) override;
  /// The tooltip: tooltipText, shown while the pointer is over the control.
  bool onTooltip(GuiEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  class Tracker;
  /// What a press at a point does.
  enum class Action { kNone, kStepBack, kStepOn, kDrag, kEnterText };
  Action actionAt(const Point& where) const;
  /// The changes of step and setPosition, inside an edit begun elsewhere.
  void stepValue(bool forward);
  void moveTo(double position);
  void stepCount(int32_t count);
  /// What the tooltip and the text entry call the parameter.
  std::string nameOf() const;
  /// A number's minimum and maximum as their texts ("20 Hz to 20000 Hz").
  std::string rangeText() const;
  /// A list's entries, comma separated (the first kTooltipEntries).
  std::string entriesText() const;
  static constexpr int64_t kTooltipEntries = 12;
  void stopObserving();

  ObjectReference<IParameter> parameter_;
  std::string title_;
  Layout layout_ = kRow;
  std::string description_;
  bool observing_ = false;
  Tracker* drag_ = nullptr;  ///< lent: the drag under way, which tells when it ends
  int64_t lastPressMs_ = -1;
  Point lastPress_;
};
