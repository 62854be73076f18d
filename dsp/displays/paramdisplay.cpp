/*
 * Base behaviour of the curve displays: it counts the view with its host, loads the background
 * from the visual style and paints it, and sets gesture priorities for touches. The registered_
 * flag pairs each addView with one removeView, whether the view is removed first or destroyed
 * while attached.
 */
#include "dsp/displays/paramdisplay.h"

#include "appshell/mouse/touchhandler.h"
#include "appshell/views/visualstyle.h"

DEFINE_CLASS(ParamDisplay, UserControl, "ParamDisplay");

ParamDisplay::ParamDisplay() = default;

ParamDisplay::ParamDisplay(const Rect& size, IViewCounter* host, StyleFlags style)
    : UserControl(size, style),
      host_(host),
      micro_((style.second & kMicro) != 0),
      passive_((style.second & kPassive) != 0) {}

// registered_ keeps its default of false, so the copy adds its own count when attached and its
// destructor doesn't give back one it never added.
ParamDisplay::ParamDisplay(const ParamDisplay& other)
    : UserControl(other),
      handlePainter_(other.handlePainter_),
      host_(other.host_),
      backgroundImage_(other.backgroundImage_),
      backgroundColor_(other.backgroundColor_),
      micro_(other.micro_),
      passive_(other.passive_) {}

ParamDisplay::~ParamDisplay() {
  // A display that dies on its window still gives its count back.
  if (registered_ && host_) host_->removeView(asUnknown());
}

ITouchHandler* ParamDisplay::createTouchHandler(const TouchEvent& event) {
  ITouchHandler* made = UserControl::createTouchHandler(this, event);
  // The cast below relies on the base class making a UserControl::TouchHandler.
  if (!made) return nullptr;
  auto* handler = static_cast<UserControl::TouchHandler*>(made);
  bool onThisView = false;
  if (const TouchInfo* touch = event.findTouch(); touch && nativeView) {
    Point p = touch->where;
    // The touch point is converted from window to view coordinates before it is compared with the
    // client rectangle.
    nativeView->windowToView(p);
    onThisView = getClientRect().pointInside(p);
  }
  handler->addRequiredGesture(4, onThisView ? 2 : 1);
  handler->addRequiredGesture(3, onThisView ? 2 : 1);
  handler->addRequiredGesture(0x200000, 1);
  handler->addRequiredGesture(0x400000, 1);
  return made;
}

void ParamDisplay::onAttached(int32_t) {
  if (!registered_) {
    registered_ = true;
    if (host_) host_->addView(asUnknown());
  }
  // Read again on every attachment; passing the current colour as default keeps it when the style
  // has no entry.
  VisualStyle style(getVisualStyle());
  backgroundImage_.assign(style.getImage("backimage"));
  backgroundColor_ = style.getColor("displayback", backgroundColor_);
}

void ParamDisplay::onRemoved(int32_t) {
  if (!registered_) return;
  registered_ = false;
  if (host_) host_->removeView(asUnknown());
}

void ParamDisplay::draw(const DrawEvent& event) {
  if (!event.graphics) return;
  Rect client = getClientRect();
  if (IImage* image = backgroundImage_.get())
    event.graphics->drawImage(image, Rect{0, 0, image->getWidth(), image->getHeight()}, client, nullptr);
  else
    event.graphics->fillRect(event.updateRect, Brush(backgroundColor_));
}
