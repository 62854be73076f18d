/*
 * Turns presses, drags, wheel turns, keys and typed text into edits of one observed parameter, and
 * paints that parameter by its type. A press goes through actionAt to a Tracker, which holds one
 * edit open until release or Escape; the wheel and the keys go through step and stepBy, which open
 * and close their own. Both ways end in stepValue, stepCount or moveTo, which expect an open edit
 * and a parameter that is there. The edits do not repaint: the parameter's "changed" message
 * reaches notify, which invalidates the view. While drag_ points to a Tracker, Escape goes to it
 * and other keys are refused.
 */
#include "program/forms/paramcontrolview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "appshell/mouse/mousehandler.h"
#include "appshell/views/guiobject.h"
#include "base/formatters/readnumber.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/itextentry.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/tooltipevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/kernel/systemclock.h"
#include "program/forms/formstyle.h"

DEFINE_CLASS(ParamControlView, UserControl, "ParamControlView");

namespace {

/// Room for the "<" and ">" marks of a list without step ends.
constexpr int32_t kMarkWidth = 12;

// Null counts as a text, a type isEditable refuses, so an empty control is treated as read only.
int32_t typeOf(IParameter* p) { return p ? p->getType() : ParamType::kString; }
bool isNumber(int32_t type) { return type == ParamType::kInteger || type == ParamType::kFloat; }
/// Numbers and lists: a bar with a value along it.
bool hasBar(int32_t type) { return isNumber(type) || type == ParamType::kList; }

}  // namespace

/// One press on the control: a switch, a command or a step acts once at
/// the press; a drag of a number's bar moves the value by the pointer's way
/// from the press until release (or Escape); the second press of a
/// double-click asks for the value at its release. The whole press is one
/// edit.
class ParamControlView::Tracker final : public UserControl::MouseHandler {
 public:
  Tracker(ParamControlView* owner, Action action) : MouseHandler(owner), view_(owner), action_(action) {}

  // The edit opened here stays open until finish. A press that asks for text opens none, because
  // setText begins and ends its own once the entry is confirmed. A step acts at once and leaves
  // drag_ unset, so Escape does not undo it.
  void onBegin() override {
    IParameter* p = view_->getParameter();
    if (!p || action_ == Action::kEnterText) return;
    p->beginEdit();
    editing_ = true;
    if (action_ != Action::kDrag) {
      view_->stepValue(action_ == Action::kStepOn);
      return;
    }
    p->getValue(start_);
    anchor(currentEvent);
    view_->drag_ = this;
  }
  // Measures the pointer's full way from the anchor, not from the last move, so rounding in the
  // parameter does not add up. On a bar 206 pixels wide, a way of 103 pixels adds 0.5 to the
  // anchor position, or 0.05 with Shift held.
  bool onMove(int32_t moveFlags) override {
    if (action_ != Action::kDrag) return true;
    if (!editing_) return false;  // put back by Escape: the press is over
    if (!view_->getParameter()) return true;
    const bool fine = (currentEvent.keys & KeyEvent::kShift) != 0;
    // Taking or leaving Shift carries on from where the value is.
    if (fine != fine_) anchor(currentEvent);
    // Right after a new anchor the pointer stands on anchorX_, so a change of Shift moves nothing
    // by itself.
    if ((moveFlags & IMouseHandler::kPositionChanged) && currentEvent.where.x != anchorX_) {
      const int32_t width = std::max(view_->barRect().getWidth(), int32_t{1});
      const double way = static_cast<double>(currentEvent.where.x - anchorX_) / width;
      // The sum may pass the ends and moveTo clamps it: from 0.8 a way of 0.5 gives 1.3 and sets
      // 1.0, and coming back to a way of 0.1 sets 0.9.
      view_->moveTo(anchorPosition_ + way * (fine_ ? kFineScale : 1.0));
    }
    return true;
  }
  // finish comes first, so drag_ is cleared and the press is over before the text entry runs.
  void onRelease(bool canceled) override {
    finish();
    if (action_ == Action::kEnterText && !canceled) view_->enterText();
  }
  /// Escape: the value the press found goes back, and the edit ends.
  void putBack() {
    if (IParameter* p = view_->getParameter(); p && editing_) p->setValue(start_, true);
    finish();
  }

 private:
  void anchor(const MouseEvent& event) {
    fine_ = (event.keys & KeyEvent::kShift) != 0;
    anchorX_ = event.where.x;
    anchorPosition_ = ParamRef(view_->getParameter()).getDisplayNormalized();
  }
  // Runs at Escape and again at the release after it; the exchange keeps endEdit to one call for
  // one beginEdit. The parameter may have been destroyed during the press, hence the null check.
  void finish() {
    if (view_->drag_ == this) view_->drag_ = nullptr;
    if (!std::exchange(editing_, false)) return;
    if (IParameter* p = view_->getParameter()) p->endEdit();
  }

  ParamControlView* view_;  ///< lent: the view outlives the press
  Action action_;
  bool editing_ = false;
  bool fine_ = false;
  int32_t anchorX_ = 0;
  double anchorPosition_ = 0;
  Variant start_;
};

ParamControlView::ParamControlView() = default;

ParamControlView::ParamControlView(const Rect& bounds, IParameter* parameter, const std::string& title, Layout layout)
    : UserControl(bounds), parameter_(parameter), title_(title), layout_(layout) {
  if (title_.empty() && parameter_ && layout_.titleWidth > 0) title_ = parameter_->getName().str();
  if (parameter_) {
    addObserverOf(parameter_.get(), asObserver());
    observing_ = true;
  }
}

ParamControlView::ParamControlView(const ParamControlView& other) : UserControl(other) {}

ParamControlView::~ParamControlView() {
  drag_ = nullptr;
  stopObserving();
}

// Needs parameter_ still set, so it has to run before the reference is dropped. The flag makes a
// second call, as in the destructor after "destroyed", do nothing.
void ParamControlView::stopObserving() {
  if (observing_ && parameter_) removeObserverOf(parameter_.get(), asObserver());
  observing_ = false;
}

Rect ParamControlView::controlRect() const {
  const Rect client = getClientRect();
  // A row leaves a gap above and below its control; a box is all control.
  const int32_t gap = layout_.titleWidth > 0 ? 2 : 0;
  // In a view 400 by 26 at the origin, the row layout gives a control from 150 to 400 across and
  // from 2 to 24 down. The min keeps left from passing right in a view narrower than the title
  // column.
  return Rect{std::min(client.left + layout_.titleWidth, client.right), client.top + gap, client.right,
              client.bottom - gap};
}

// A row control from 150 to 400 with ends of 22 leaves a bar from 172 to 378. When the ends need
// more room than there is, the bar gets zero width, not a negative one.
Rect ParamControlView::barRect() const {
  Rect r = controlRect();
  r.left += layout_.stepWidth;
  r.right -= layout_.stepWidth;
  if (r.right < r.left) r.right = r.left;
  return r;
}

// True implies that parameter_ is set, as typeOf answers kString for null; the editing methods
// rely on this and use parameter_ without a check of their own.
bool ParamControlView::isEditable() const {
  return ParamValue::isWritable(parameter_.get()) && typeOf(parameter_.get()) != ParamType::kString;
}

std::string ParamControlView::valueText() const {
  if (!parameter_) return std::string();
  const int32_t type = parameter_->getType();
  if (type == ParamType::kCommand) return title_;
  if (type == ParamType::kToggle) return ParamValue::isOn(parameter_.get()) ? "On" : "Off";
  String text;
  parameter_->toString(text);
  return toUtf8(text);
}

std::string ParamControlView::text() const {
  const std::string value = valueText();
  if (layout_.titleWidth > 0 || typeOf(parameter_.get()) == ParamType::kCommand || title_.empty()) return value;
  return value.empty() ? title_ : title_ + " " + value;
}

// On a bar from 172 to 378, column 275 gives 103 / 206 = 0.5 and column 400 is clamped to 1. A bar
// without width gives 0 and avoids the division.
double ParamControlView::positionAt(int32_t x) const {
  const Rect bar = barRect();
  if (bar.getWidth() <= 0) return 0;
  return std::clamp(static_cast<double>(x - bar.left) / bar.getWidth(), 0.0, 1.0);
}

// Needs a parameter and an edit opened by the caller. A toggle flips whichever way it is stepped.
// Numbers and lists go by the parameter's own increment, so a press on a float's "+" can differ in
// size from a wheel step, which stepCount measures along the bar.
void ParamControlView::stepValue(bool forward) {
  IParameter* p = parameter_.get();
  switch (p->getType()) {
    case ParamType::kToggle:
      p->setValue(Variant(ParamValue::isOn(p) ? int32_t{0} : int32_t{1}), true);
      break;
    case ParamType::kCommand:
      p->setValue(Variant(int32_t{1}), true);
      break;
    default:
      if (forward)
        p->increment();
      else
        p->decrement();
  }
}

void ParamControlView::moveTo(double position) {
  ParamRef(parameter_.get()).setDisplayNormalized(std::clamp(position, 0.0, 1.0), true);
}

void ParamControlView::stepCount(int32_t count) {
  IParameter* p = parameter_.get();
  if (p->getType() == ParamType::kFloat) {
    // kSteps is a double, so the division keeps its fraction: a count of 10 adds 0.1, and from
    // 0.95 the sum of 1.05 is clamped to 1 by moveTo.
    moveTo(ParamRef(p).getDisplayNormalized() + count / kSteps);
    return;
  }
  for (int32_t i = 0; i < std::abs(count); ++i)
    if (count > 0)
      p->increment();
    else
      p->decrement();
}

void ParamControlView::step(bool forward) {
  if (!isEditable()) return;
  parameter_->beginEdit();
  stepValue(forward);
  parameter_->endEdit();
}

// The checks come before beginEdit, so a refused call or a count of 0 leaves no empty edit behind.
void ParamControlView::stepBy(int32_t count) {
  if (!isEditable() || !hasBar(parameter_->getType()) || count == 0) return;
  parameter_->beginEdit();
  stepCount(count);
  parameter_->endEdit();
}

void ParamControlView::setPosition(double position) {
  if (!isEditable() || !hasBar(parameter_->getType())) return;
  parameter_->beginEdit();
  moveTo(position);
  parameter_->endEdit();
}

bool ParamControlView::setText(const std::string& text) {
  if (!isEditable() || !isNumber(parameter_->getType())) return false;
  // A typed minus sign (U+2212) is the formatters' hyphen-minus.
  std::string plain = text;
  // U+2212 takes three bytes in UTF-8, so three bytes give way to one, and the search goes on from
  // the same place.
  for (size_t at = plain.find("\u2212"); at != std::string::npos; at = plain.find("\u2212", at))
    plain.replace(at, 3, "-");
  const size_t first = plain.find_first_not_of(" \t");
  const size_t last = plain.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  plain = plain.substr(first, last - first + 1);
  // Text the formatter does not read changes nothing: an unchanged text and
  // value after the parse tell it apart from a value equal to the old one.
  Variant before;
  parameter_->getValue(before);
  parameter_->beginEdit();
  parameter_->fromString(String(plain.c_str(), TextEncoding::UTF8), true);
  parameter_->endEdit();
  Variant after;
  parameter_->getValue(after);
  // Success is judged by effect: with the value at 6, typing "7" changes it and returns here,
  // while "6" and "abc" both leave it at 6 and need the test below.
  if (after.asDouble() != before.asDouble()) return true;
  // The same value again: the text must still read as a number.
  double number = 0;
  return Core::readNumberPrefix(plain, number, Core::userDecimalSeparator()) > 0;
}

bool ParamControlView::askText(const std::string& title, const std::string& prompt, std::string& text) {
  ObjectReference<ITextEntry> entry = createGuiObject<ITextEntry>(ITextEntry::kClassId);
  if (!entry) return false;
  const String title16(title.c_str(), TextEncoding::UTF8);
  const String prompt16(prompt.c_str(), TextEncoding::UTF8);
  const String text16(text.c_str(), TextEncoding::UTF8);
  entry->setTitle(title16.data());
  entry->setPrompt(prompt16.data());
  entry->setText(text16.data());
  if (!entry->run()) return false;
  text = toUtf8(String(entry->getText()));
  return true;
}

bool ParamControlView::enterText() {
  if (!isEditable() || !isNumber(parameter_->getType())) return false;
  std::string text = valueText();
  // setText checks isEditable again, so a parameter destroyed or made read only while the entry
  // was open makes this false.
  return askText(nameOf(), "Value (" + rangeText() + "):", text) && setText(text);
}

std::string ParamControlView::nameOf() const {
  if (!description_.empty()) return description_;
  // A command's title is the label of its button, so without a description the parameter's own
  // name is used.
  if (!title_.empty() && typeOf(parameter_.get()) != ParamType::kCommand) return title_;
  return parameter_ ? toUtf8(String(parameter_->getName().str(), TextEncoding::UTF8)) : std::string();
}

std::string ParamControlView::rangeText() const {
  Variant low, high;
  parameter_->getMin(low);
  parameter_->getMax(high);
  String from, to;
  parameter_->valueToString(from, low);
  parameter_->valueToString(to, high);
  return toUtf8(from) + " to " + toUtf8(to);
}

std::string ParamControlView::entriesText() const {
  Variant low, high;
  parameter_->getMin(low);
  parameter_->getMax(high);
  std::string all;
  for (int64_t i = low.asInt(); i <= high.asInt(); ++i) {
    // Twelve entries are listed in full; at a thirteenth, i - low reaches 12 and the text ends in
    // ", ...", which also bounds the loop for a long list.
    if (i - low.asInt() >= kTooltipEntries) return all + ", ...";
    String entry;
    parameter_->valueToString(entry, Variant(i));
    all += (all.empty() ? "" : ", ") + toUtf8(entry);
  }
  return all;
}

std::string ParamControlView::tooltipText() const {
  if (!parameter_) return std::string();
  std::string tip = nameOf();
  switch (parameter_->getType()) {
    case ParamType::kToggle:
      return tip + ": On or Off";
    case ParamType::kCommand:
      return tip;
    case ParamType::kList:
      return tip + ": " + entriesText();
    case ParamType::kString:
      return tip + " (read only)";
    default:
      return tip + ": " + rangeText();
  }
}

// Answers kNone outside the control or when the parameter is not editable. In a row control from
// 150 to 400 with ends of 22, columns up to 171 step back and those from 378 step on; between them
// a number is dragged and a list does nothing.
ParamControlView::Action ParamControlView::actionAt(const Point& where) const {
  const Rect control = controlRect();
  if (!isEditable() || !control.pointInside(where)) return Action::kNone;
  const int32_t type = parameter_->getType();
  if (!hasBar(type)) return Action::kStepOn;  // a switch flips, a command runs
  if (where.x < control.left + layout_.stepWidth) return Action::kStepBack;
  if (where.x >= control.right - layout_.stepWidth) return Action::kStepOn;
  if (isNumber(type)) return Action::kDrag;
  if (layout_.stepWidth > 0) return Action::kNone;  // a list's entry between its ends
  // In a box from 0 to 100, column 49 takes the entry before and column 50 the one after.
  return where.x >= control.left + control.getWidth() / 2 ? Action::kStepOn : Action::kStepBack;
}

IMouseHandler* ParamControlView::createMouseHandler(const MouseEvent& event) {
  Action action = actionAt(event.where);
  if (action == Action::kNone) return nullptr;
  if (action == Action::kDrag) {
    // The second press of a double-click asks for the value instead.
    const int64_t now = SystemClock::now();
    const bool twice = lastPressMs_ >= 0 && now - lastPressMs_ <= kDoubleClickMs &&
                       std::abs(event.where.x - lastPress_.x) <= kDoubleClickSlop &&
                       std::abs(event.where.y - lastPress_.y) <= kDoubleClickSlop;
    // A completed double-click resets the time to -1, so a third quick press counts as a first one
    // and starts a drag.
    lastPressMs_ = twice ? -1 : now;
    lastPress_ = event.where;
    if (twice) action = Action::kEnterText;
  }
  return new (std::nothrow) Tracker(this, action);
}

// A command is refused, so turning the wheel cannot run it. Numbers and lists take stepBy, which
// moves a float by 0.01 of its bar; a toggle flips for either direction.
bool ParamControlView::onWheel(GuiEvent& event) {
  if (event.eventClass != EventClass::kWheel || !isEditable()) return false;
  const int32_t type = parameter_->getType();
  if (type == ParamType::kCommand) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  if (wheel.direction != WheelEvent::kUp && wheel.direction != WheelEvent::kDown) return false;
  const bool up = wheel.direction == WheelEvent::kUp;
  if (hasBar(type))
    stepBy(up ? 1 : -1);
  else
    step(up);
  return true;
}

bool ParamControlView::onKeyDown(GuiEvent& event) {
  const auto& key = static_cast<const KeyEvent&>(event);
  if (key.getCode() == KeyEvent::kEscape) {
    if (!drag_) return false;
    drag_->putBack();
    return true;
  }
  // Other keys are refused during a drag: the next move sets the value from the anchor, so a step
  // made in between would be lost.
  if (drag_ || !isEditable() || !hasBar(parameter_->getType())) return false;
  switch (key.getCode()) {
    case KeyEvent::kUp:
    case KeyEvent::kRight:
      stepBy(1);
      return true;
    case KeyEvent::kDown:
    case KeyEvent::kLeft:
      stepBy(-1);
      return true;
    case KeyEvent::kPageUp:
      stepBy(kCoarseSteps);
      return true;
    case KeyEvent::kPageDown:
      stepBy(-kCoarseSteps);
      return true;
    case KeyEvent::kReturn:
      if (!isNumber(parameter_->getType())) return false;
      (void)enterText();
      return true;
    default:
      return false;
  }
}

bool ParamControlView::onTooltip(GuiEvent& event) {
  auto& tip = static_cast<TooltipEvent&>(event);
  if (tip.eventType == TooltipEvent::kHide) {
    tip.visible = false;
    return true;
  }
  tip.text = tooltipText();
  tip.visible = !tip.text.empty();
  return tip.visible;
}

void ParamControlView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  const bool editable = isEditable();
  const Font font10 = font(10);
  const Rect control = controlRect();
  if (layout_.titleWidth > 0)
    drawFitted(*g, Rect{client.left + 4, client.top, control.left - 8, client.bottom}, title_, font10, kDim,
               kAlignLeft | kAlignVCenter);
  const int32_t type = typeOf(parameter_.get());
  // An empty row ends after its title; an empty box goes on as kString and shows its title in the
  // field.
  if (!parameter_ && layout_.titleWidth > 0) return;
  const uint32_t ink = editable || type == ParamType::kString ? kText : kDisabledText;
  const std::string shown = text();
  switch (type) {
    case ParamType::kToggle: {
      // Beside a title the switch is a small button; a box is all switch.
      const int32_t right =
          layout_.titleWidth > 0 ? std::min(control.right, control.left + kSwitchWidth) : control.right;
      drawButton(*g, Rect{control.left, control.top, right, control.bottom}, shown, editable,
                 ParamValue::isOn(parameter_.get()));
      return;
    }
    case ParamType::kCommand:
      drawButton(*g, control, shown, editable);
      return;
    case ParamType::kString:
      g->fillRect(control, Brush(kControl));
      drawFitted(*g, Rect{control.left + 6, control.top, control.right - 6, control.bottom}, shown, font10, ink,
                 kAlignLeft | kAlignVCenter);
      return;
    default:
      break;
  }
  const Rect bar = barRect();
  const bool number = isNumber(type);
  if (layout_.stepWidth > 0) {
    drawButton(*g, Rect{control.left, control.top, bar.left - 1, control.bottom}, number ? "-" : "<", editable);
    drawButton(*g, Rect{bar.right + 1, control.top, control.right, control.bottom}, number ? "+" : ">", editable);
  }
  g->fillRect(bar, Brush(kControl));
  Rect textRect = bar;
  if (number) {
    const double position = std::clamp(ParamRef(parameter_.get()).getDisplayNormalized(), 0.0, 1.0);
    Rect fill = bar;
    // At position 0.5 on a bar from 172 to 378, 103 pixels are filled, up to column 275.
    fill.right = bar.left + static_cast<int32_t>(std::lround(position * bar.getWidth()));
    if (fill.right > fill.left) g->fillRect(fill, Brush(editable ? kSelected : kButtonDisabled));
  } else if (layout_.stepWidth == 0) {
    // A list without ends: its halves step it, marked at the bar's edges.
    const Brush marks(ink);
    g->drawText(Rect{bar.left + 3, bar.top, bar.left + kMarkWidth, bar.bottom}, "<", font10, marks,
                kAlignLeft | kAlignVCenter);
    g->drawText(Rect{bar.right - kMarkWidth, bar.top, bar.right - 3, bar.bottom}, ">", font10, marks,
                kAlignRight | kAlignVCenter);
    textRect.left += kMarkWidth;
    textRect.right -= kMarkWidth;
  }
  drawFitted(*g, textRect, shown, font10, ink, kAlignHCenter | kAlignVCenter);
}

// The messages handled here do not go on to UserControl. At "destroyed" the observer is removed
// before parameter_ is dropped, since stopObserving needs the pointer; a drag still under way then
// finds getParameter null, moves nothing and skips endEdit.
void ParamControlView::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (id == "destroyed") {
    stopObserving();
    parameter_ = nullptr;
    invalidate();
    return;
  }
  if (id == "changed" || id == "rangeChanged") {
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
