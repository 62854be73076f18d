#include "program/forms/paramcontrolview.h"

#include <algorithm>

#include "appshell/mouse/mousehandler.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "program/forms/formstyle.h"

DEFINE_CLASS(ParamControlView, UserControl, "ParamControlView");

namespace {

std::string utf8(const String& s) { return std::string(CString(s, TextEncoding::UTF8).str()); }

bool isNumber(int32_t type) { return type == ParamType::kInteger || type == ParamType::kFloat; }

}  // namespace

/// Follows the pointer over a number's bar: one edit from press to release.
class ParamControlView::BarTracker final : public UserControl::MouseHandler {
 public:
  explicit BarTracker(ParamControlView* owner) : MouseHandler(owner), view_(owner) {}
  void onBegin() override {
    if (IParameter* p = view_->getParameter()) p->beginEdit();
    (void)view_->setFromX(currentEvent.where.x);
  }
  bool onMove(int32_t) override {
    (void)view_->setFromX(currentEvent.where.x);
    return true;
  }
  void onRelease(bool) override {
    if (IParameter* p = view_->getParameter()) p->endEdit();
  }

 private:
  ParamControlView* view_;  // lent: the view tracks the pointer only while it lives
};

ParamControlView::ParamControlView() = default;

ParamControlView::ParamControlView(const Rect& bounds, IParameter* parameter, const std::string& title)
    : UserControl(bounds), parameter_(parameter), title_(title) {
  if (title_.empty() && parameter_) title_ = parameter_->getName().str();
  if (parameter_) addObserverOf(parameter_.get(), asObserver());
}

ParamControlView::ParamControlView(const ParamControlView& other) : UserControl(other) {}

ParamControlView::~ParamControlView() {
  if (parameter_) removeObserverOf(parameter_.get(), asObserver());
}

Rect ParamControlView::controlRect() const {
  const Rect client = getClientRect();
  return Rect{std::min(kTitleWidth, client.right), 2, client.right, client.bottom - 2};
}

Rect ParamControlView::barRect() const {
  Rect r = controlRect();
  r.left += kStepWidth;
  r.right -= kStepWidth;
  if (r.right < r.left) r.right = r.left;
  return r;
}

bool ParamControlView::isEditable() const {
  return parameter_ && parameter_->isEnabled() && !parameter_->hasFlag(ParamFlags::kReadOnly) &&
         parameter_->getType() != ParamType::kString;
}

std::string ParamControlView::valueText() const {
  if (!parameter_) return std::string();
  const int32_t type = parameter_->getType();
  if (type == ParamType::kCommand) return title_;
  if (type == ParamType::kToggle) {
    Variant v;
    return parameter_->getValue(v).asBool() ? "On" : "Off";
  }
  String text;
  parameter_->toString(text);
  return utf8(text);
}

void ParamControlView::edit(const Variant& value) {
  if (!isEditable()) return;
  parameter_->beginEdit();
  parameter_->setValue(value, true);
  parameter_->endEdit();
}

void ParamControlView::step(int32_t direction) {
  if (!isEditable()) return;
  parameter_->beginEdit();
  if (direction < 0)
    parameter_->decrement();
  else
    parameter_->increment();
  parameter_->endEdit();
}

bool ParamControlView::setFromX(int32_t x) {
  if (!isEditable() || !isNumber(parameter_->getType())) return false;
  const Rect bar = barRect();
  if (bar.getWidth() <= 0) return false;
  const float position = std::clamp(static_cast<float>(x - bar.left) / static_cast<float>(bar.getWidth()), 0.f, 1.f);
  parameter_->setNormalized(position, true);
  return true;
}

IMouseHandler* ParamControlView::createMouseHandler(const MouseEvent& event) {
  if (!isEditable() || !isNumber(parameter_->getType()) || !barRect().pointInside(event.where)) return nullptr;
  return new (std::nothrow) BarTracker(this);
}

bool ParamControlView::onMouseDown(const MouseEvent& event) {
  const Rect control = controlRect();
  if (!isEditable() || !control.pointInside(event.where)) return false;
  Variant value;
  switch (parameter_->getType()) {
    case ParamType::kToggle:
      edit(Variant(parameter_->getValue(value).asBool() ? int32_t{0} : int32_t{1}));
      return true;
    case ParamType::kCommand:
      edit(Variant(int32_t{1}));
      return true;
    default:
      break;
  }
  // Numbers and lists: the ends step down and up.
  if (event.where.x < control.left + kStepWidth) {
    step(-1);
    return true;
  }
  if (event.where.x >= control.right - kStepWidth) {
    step(+1);
    return true;
  }
  return false;
}

void ParamControlView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  const bool editable = isEditable();
  const Font text = font(10);
  const Rect control = controlRect();
  drawFitted(*g, Rect{4, 0, control.left - 8, client.bottom}, title_, text, kDim, kAlignLeft | kAlignVCenter);
  if (!parameter_) return;
  const uint32_t ink = editable || parameter_->getType() == ParamType::kString ? kText : kDisabledText;
  const std::string value = valueText();
  Variant v;
  switch (parameter_->getType()) {
    case ParamType::kToggle: {
      const bool on = parameter_->getValue(v).asBool();
      drawButton(*g, Rect{control.left, control.top, control.left + 64, control.bottom}, value, editable, on);
      return;
    }
    case ParamType::kCommand:
      drawButton(*g, control, value, editable);
      return;
    case ParamType::kString:
      g->fillRect(control, Brush(kControl));
      drawFitted(*g, Rect{control.left + 6, control.top, control.right - 6, control.bottom}, value, text, ink,
                 kAlignLeft | kAlignVCenter);
      return;
    default:
      break;
  }
  const Rect bar = barRect();
  const bool number = isNumber(parameter_->getType());
  drawButton(*g, Rect{control.left, control.top, bar.left - 1, control.bottom}, number ? "-" : "<", editable);
  drawButton(*g, Rect{bar.right + 1, control.top, control.right, control.bottom}, number ? "+" : ">", editable);
  g->fillRect(bar, Brush(kControl));
  if (number) {
    const float position = std::clamp(parameter_->getNormalized(), 0.f, 1.f);
    Rect fill = bar;
    fill.right = bar.left + static_cast<int32_t>(position * static_cast<float>(bar.getWidth()) + 0.5f);
    g->fillRect(fill, Brush(editable ? kSelected : kButtonDisabled));
  }
  drawFitted(*g, bar, value, text, ink, kAlignHCenter | kAlignVCenter);
}

void ParamControlView::notify(ISubject* subject, IMessage& message) {
  if (parameter_ && message.getID() == "destroyed") {
    removeObserverOf(parameter_.get(), asObserver());
    parameter_ = nullptr;
  }
  invalidate();
  UserControl::notify(subject, message);
}
