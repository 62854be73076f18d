/*
 * Turns presses and wheel turns into parameter edits and paints the parameter's current state. A
 * press lives in a Tracker, which opens the edit, changes the value through stepValue or moveTo
 * and closes the edit at release; the wheel goes through step or setPosition, which wrap the same
 * two in an edit of their own. The box keeps no copy of the value: the parameter's message leads
 * to notify, which invalidates, and draw reads the value afresh.
 */
#include "program/forms/paramcontrol.h"

#include <algorithm>
#include <cmath>

#include "appshell/mouse/mousehandler.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/wheelevent.h"

DEFINE_CLASS(ParamControl, UserControl, "ParamControl");

namespace {

constexpr uint32_t kFrame = Color::make(0x45, 0x4C, 0x57);
constexpr uint32_t kText = Color::make(0xE8, 0xEA, 0xED);
constexpr uint32_t kDimText = Color::make(0x7D, 0x84, 0x8E);
/// Steps of the wheel over a number, across its whole range.
constexpr double kWheelSteps = 100.0;

// Both tests accept null, because draw asks them before it knows that there is a parameter.
bool isSwitch(IParameter* p) { return p && p->getType() == ParamType::kToggle; }
bool isList(IParameter* p) { return p && p->getType() == ParamType::kList; }

}  // namespace

/// One press on the control: switches and lists step once at the press; a
/// number follows the pointer until release. The whole press is one edit.
class ParamControl::Tracker final : public UserControl::MouseHandler {
 public:
  explicit Tracker(ParamControl* control) : MouseHandler(control), control_(control) {}

  // Needs a parameter: createMouseHandler makes a tracker only when acceptsInput holds. The edit
  // begun here stays open until onRelease.
  void onBegin() override {
    IParameter* p = control_->getParameter();
    p->beginEdit();
    if (isSwitch(p) || isList(p)) {
      const Rect client = control_->getClientRect();
      // In a box 100 wide starting at 0, x = 49 steps back and x = 50 steps forward. A switch
      // ignores the side.
      control_->stepValue(currentEvent.where.x >= client.left + client.getWidth() / 2);
    } else {
      control_->moveTo(control_->positionAt(currentEvent.where.x));
    }
  }
  bool onMove(int32_t moveFlags) override {
    IParameter* p = control_->getParameter();
    // Switches and lists already stepped at the press; without this test a small movement of the
    // pointer would step them again.
    if ((moveFlags & IMouseHandler::kPositionChanged) && p && !isSwitch(p) && !isList(p))
      control_->moveTo(control_->positionAt(currentEvent.where.x));
    return true;
  }
  // Ends the edit whatever the argument says, and keeps the value reached so far.
  void onRelease(bool) override {
    if (IParameter* p = control_->getParameter()) p->endEdit();
  }

 private:
  ParamControl* control_;  ///< lent: the control outlives the press
};

ParamControl::ParamControl() = default;

ParamControl::ParamControl(const Rect& bounds, IParameter* parameter, const std::string& label)
    : UserControl(bounds), parameter_(parameter), label_(label) {
  if (parameter_) {
    addObserverOf(parameter_.get(), asObserver());
    observing_ = true;
  }
}

// Copies the base part only: the new control has no parameter and no label, observes nothing and
// takes no input.
ParamControl::ParamControl(const ParamControl& other) : UserControl(other) {}

ParamControl::~ParamControl() { stopObserving(); }

// Can be called repeatedly: the flag makes sure the observer is removed once, whether the
// parameter's end or the destructor comes first.
void ParamControl::stopObserving() {
  if (observing_ && parameter_) removeObserverOf(parameter_.get(), asObserver());
  observing_ = false;
}

std::string ParamControl::getText() const {
  if (!parameter_) return label_;
  String value;
  parameter_->toString(value);
  std::string text(CString(value, TextEncoding::UTF8).str());
  // A switch shows these words in place of the parameter's own text.
  if (isSwitch(parameter_.get())) text = ParamValue::isOn(parameter_.get()) ? "On" : "Off";
  return label_.empty() ? text : label_ + " " + text;
}

// Text parameters are shown only, as they have neither a step nor a position.
bool ParamControl::acceptsInput() const {
  return parameter_ && parameter_->getType() != ParamType::kString && ParamValue::isWritable(parameter_.get());
}

// Measures inside the one-pixel frame, as the bar in draw does. In a box 102 wide at left 0, x =
// 51 gives 50 / 100 = 0.5, and x = 0 is clamped from -0.01 to 0. A box with no inner width gives 0
// and avoids the division.
double ParamControl::positionAt(int32_t x) const {
  const Rect client = getClientRect();
  const int32_t width = client.getWidth() - 2;
  if (width <= 0) return 0;
  return std::clamp(static_cast<double>(x - client.left - 1) / width, 0.0, 1.0);
}

void ParamControl::stepValue(bool forward) {
  IParameter* p = parameter_.get();
  if (isSwitch(p))
    p->setValue(Variant(ParamValue::isOn(p) ? 0 : 1), true);
  else if (forward)
    p->increment();
  else
    p->decrement();
}

void ParamControl::moveTo(double position) {
  ParamRef(parameter_.get()).setDisplayNormalized(std::clamp(position, 0.0, 1.0), true);
}

// One whole edit by itself, so the Tracker, whose edit is already open, calls stepValue instead.
void ParamControl::step(bool forward) {
  if (!acceptsInput()) return;
  parameter_->beginEdit();
  stepValue(forward);
  parameter_->endEdit();
}

void ParamControl::setPosition(double position) {
  if (!acceptsInput()) return;
  parameter_->beginEdit();
  moveTo(position);
  parameter_->endEdit();
}

IMouseHandler* ParamControl::createMouseHandler(const MouseEvent&) {
  if (!acceptsInput()) return nullptr;
  return new (std::nothrow) Tracker(this);
}

bool ParamControl::onCategory3(GuiEvent& event) {
  if (event.eventClass != WheelEvent::kEventClass || !acceptsInput()) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  if (wheel.direction != WheelEvent::kUp && wheel.direction != WheelEvent::kDown) return false;
  const bool up = wheel.direction == WheelEvent::kUp;
  IParameter* p = parameter_.get();
  // Integers step by whole units: a hundredth of a range from 0 to 10 would be only a tenth of a
  // unit.
  if (isSwitch(p) || isList(p) || p->getType() == ParamType::kInteger) {
    step(up);
  } else {
    const double now = ParamRef(p).getDisplayNormalized();
    // From 0.50 one step up gives 0.51; near the end 0.995 becomes 1.005, which moveTo clamps to
    // 1.
    setPosition(now + (up ? 1.0 : -1.0) / kWheelSteps);
  }
  return true;
}

// Paints from back to front: background, lit part, frame, text. Without a parameter the box shows
// just its label.
void ParamControl::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  const Rect client = getClientRect();
  IParameter* p = parameter_.get();
  g->fillRect(client, Brush(kBackColor));
  if (isSwitch(p) && ParamValue::isOn(p)) {
    g->fillRect(client, Brush(kLitColor));
  } else if (p && !isSwitch(p) && !isList(p) && p->getType() != ParamType::kString) {
    const double position = std::clamp(ParamRef(p).getDisplayNormalized(), 0.0, 1.0);
    // With an inner width of 100, position 0.25 lights 25 columns; a bar that rounds to 0 is not
    // drawn.
    const int32_t lit = static_cast<int32_t>(std::lround(position * (client.getWidth() - 2)));
    if (lit > 0)
      g->fillRect(Rect{client.left + 1, client.top + 1, client.left + 1 + lit, client.bottom - 1}, Brush(kLitColor));
  }
  g->frameRect(client, Pen(kFrame));
  Font font;
  font.size = 10;
  const Brush text(acceptsInput() ? kText : kDimText);
  if (isList(p)) {
    g->drawText(Rect{client.left + 3, client.top, client.left + 12, client.bottom}, "<", font, text,
                kAlignLeft | kAlignVCenter);
    g->drawText(Rect{client.right - 12, client.top, client.right - 3, client.bottom}, ">", font, text,
                kAlignRight | kAlignVCenter);
  }
  // The margins of 12 on both sides keep the text clear of a list's arrows.
  g->drawText(Rect{client.left + 12, client.top, client.right - 12, client.bottom}, getText(), font, text,
              kAlignHCenter | kAlignVCenter);
}

void ParamControl::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  // Only the observing ends here; the reference is held until the control itself goes.
  if (id == "destroyed") {
    stopObserving();
    invalidate();
    return;
  }
  if (id == "changed" || id == "rangeChanged") {
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
