#include "program/forms/paramcontrolview.h"

#include <algorithm>
#include <cmath>

#include "appshell/mouse/mousehandler.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/wheelevent.h"
#include "program/forms/formstyle.h"

DEFINE_CLASS(ParamControlView, UserControl, "ParamControlView");

namespace {

/// Steps of the wheel over a float, across its whole bar.
constexpr double kWheelSteps = 100.0;
/// Room for the "<" and ">" marks of a list without step ends.
constexpr int32_t kMarkWidth = 12;

std::string utf8(const String& s) { return std::string(CString(s, TextEncoding::UTF8).str()); }

int32_t typeOf(IParameter* p) { return p ? p->getType() : ParamType::kString; }
bool isNumber(int32_t type) { return type == ParamType::kInteger || type == ParamType::kFloat; }
/// Numbers and lists: a bar with a value along it.
bool hasBar(int32_t type) { return isNumber(type) || type == ParamType::kList; }

}  // namespace

/// One press on the control: a switch, a command or a step acts once at
/// the press; a number's bar follows the pointer until release. The whole
/// press is one edit.
class ParamControlView::Tracker final : public UserControl::MouseHandler {
 public:
  Tracker(ParamControlView* owner, Action action) : MouseHandler(owner), view_(owner), action_(action) {}

  void onBegin() override {
    IParameter* p = view_->getParameter();
    if (!p) return;
    p->beginEdit();
    if (action_ == Action::kFollow)
      view_->moveTo(view_->positionAt(currentEvent.where.x));
    else
      view_->stepValue(action_ == Action::kStepOn);
  }
  bool onMove(int32_t moveFlags) override {
    if (action_ == Action::kFollow && (moveFlags & IMouseHandler::kPositionChanged) && view_->getParameter())
      view_->moveTo(view_->positionAt(currentEvent.where.x));
    return true;
  }
  void onRelease(bool) override {
    if (IParameter* p = view_->getParameter()) p->endEdit();
  }

 private:
  ParamControlView* view_;  ///< lent: the view outlives the press
  Action action_;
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

ParamControlView::~ParamControlView() { stopObserving(); }

void ParamControlView::stopObserving() {
  if (observing_ && parameter_) removeObserverOf(parameter_.get(), asObserver());
  observing_ = false;
}

Rect ParamControlView::controlRect() const {
  const Rect client = getClientRect();
  // A row leaves a gap above and below its control; a box is all control.
  const int32_t gap = layout_.titleWidth > 0 ? 2 : 0;
  return Rect{std::min(client.left + layout_.titleWidth, client.right), client.top + gap, client.right,
              client.bottom - gap};
}

Rect ParamControlView::barRect() const {
  Rect r = controlRect();
  r.left += layout_.stepWidth;
  r.right -= layout_.stepWidth;
  if (r.right < r.left) r.right = r.left;
  return r;
}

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
  return utf8(text);
}

std::string ParamControlView::text() const {
  const std::string value = valueText();
  if (layout_.titleWidth > 0 || typeOf(parameter_.get()) == ParamType::kCommand || title_.empty()) return value;
  return value.empty() ? title_ : title_ + " " + value;
}

double ParamControlView::positionAt(int32_t x) const {
  const Rect bar = barRect();
  if (bar.getWidth() <= 0) return 0;
  return std::clamp(static_cast<double>(x - bar.left) / bar.getWidth(), 0.0, 1.0);
}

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

void ParamControlView::step(bool forward) {
  if (!isEditable()) return;
  parameter_->beginEdit();
  stepValue(forward);
  parameter_->endEdit();
}

void ParamControlView::setPosition(double position) {
  if (!isEditable() || !hasBar(parameter_->getType())) return;
  parameter_->beginEdit();
  moveTo(position);
  parameter_->endEdit();
}

ParamControlView::Action ParamControlView::actionAt(const Point& where) const {
  const Rect control = controlRect();
  if (!isEditable() || !control.pointInside(where)) return Action::kNone;
  const int32_t type = parameter_->getType();
  if (!hasBar(type)) return Action::kStepOn;  // a switch flips, a command runs
  if (where.x < control.left + layout_.stepWidth) return Action::kStepBack;
  if (where.x >= control.right - layout_.stepWidth) return Action::kStepOn;
  if (isNumber(type)) return Action::kFollow;
  if (layout_.stepWidth > 0) return Action::kNone;  // a list's entry between its ends
  return where.x >= control.left + control.getWidth() / 2 ? Action::kStepOn : Action::kStepBack;
}

IMouseHandler* ParamControlView::createMouseHandler(const MouseEvent& event) {
  const Action action = actionAt(event.where);
  if (action == Action::kNone) return nullptr;
  return new (std::nothrow) Tracker(this, action);
}

bool ParamControlView::onCategory3(GuiEvent& event) {
  if (event.eventClass != WheelEvent::kEventClass || !isEditable()) return false;
  const int32_t type = parameter_->getType();
  if (type == ParamType::kCommand) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  if (wheel.direction != WheelEvent::kUp && wheel.direction != WheelEvent::kDown) return false;
  const bool up = wheel.direction == WheelEvent::kUp;
  if (type == ParamType::kFloat)
    setPosition(ParamRef(parameter_.get()).getDisplayNormalized() + (up ? 1.0 : -1.0) / kWheelSteps);
  else
    step(up);
  return true;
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
