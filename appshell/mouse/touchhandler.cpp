/*
 * Lets a mouse handler be driven by touch. Each touch event is turned into a mouse event in view
 * coordinates and passed to the handler's begin, move or end. The last position and keys are kept
 * between calls to work out the move flags. The handler is released when the touch ends, and later
 * events find none.
 */
#include "appshell/mouse/touchhandler.h"

#include <cstring>
#include <utility>

#include "appshell/views/guiobject.h"

DEFINE_CLASS_ABSTRACT(UserControl::TouchHandler, Object, "UserControl::TouchHandler");

UserControl::TouchHandler::TouchHandler(INativeView* view, IMouseHandler* handler)
    : MouseHandlerBase(view), mouseHandler(handler) {}

tresult UserControl::TouchHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<ITouchHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

MouseEvent UserControl::TouchHandler::toMouseEvent(const TouchEvent& t, int32_t type, INativeView* view) {
  MouseEvent e(type, Point{0, 0}, 0);
  const TouchInfo* touch = t.findTouch();
  // Without a touch the event keeps its type but stays at 0,0 with no keys.
  if (!touch) return e;
  e.where = touch->where;
  if (view) view->windowToView(e.where);
  // The primary button is added so that the handler sees a press or drag; the release event
  // carries it too.
  e.keys = t.keys | MouseEvent::kPrimaryButton;
  // Milliseconds become seconds: 1500 gives 1.5.
  e.eventTime = static_cast<double>(touch->timeMs) * 0.001;
  e.inputDevice = t.inputDevice;
  std::memcpy(e.deviceData, t.deviceData, sizeof e.deviceData);
  e.extra1 = 0;
  e.extra2 = 0;
  return e;
}

void UserControl::TouchHandler::onTouchBegin(const TouchEvent& event) {
  MouseEvent e = toMouseEvent(event, MouseEvent::kPressed, view.get());
  lastWhere = e.where;
  lastKeys = e.keys;
  if (mouseHandler) mouseHandler->begin(e);
}

bool UserControl::TouchHandler::move(const TouchEvent& event) {
  if (event.eventType > TouchEvent::kEnd) return false;
  bool result = onTouchMove(event);
  // An end event empties mouseHandler inside onTouchMove, so this test also keeps the feedback
  // code below from using a null handler.
  if (!result || !mouseHandler) return result;
  // Feedback is made on the first move where the handler asks for it, then kept; if creation
  // fails, the next such move tries again.
  if (!feedback && (mouseHandler->getFlags() & IMouseHandler::kTouchFeedback)) {
    feedback = createGuiObject<ITouchFeedback>(ITouchFeedback::kClassId);
    if (feedback) feedback->attach(view.get());
  }
  if (feedback) {
    if (const TouchInfo* touch = event.findTouch()) {
      Point p = touch->where;
      if (view) {
        view->windowToView(p);
        view->viewToWindow(p);
      }
      feedback->update(p, mouseHandler->getFlags());
    }
  }
  return result;
}

bool UserControl::TouchHandler::onTouchMove(const TouchEvent& event) {
  if (!mouseHandler || event.eventType >= TouchEvent::kEnter) return true;
  MouseEvent e = toMouseEvent(event, MouseEvent::kMoved, view.get());
  int32_t moveFlags = 0;
  // Compared with the previous touch event: a finger that moved with unchanged keys gives 1, and a
  // changed modifier as well gives 3.
  if (e.where != lastWhere) moveFlags |= IMouseHandler::kPositionChanged;
  if (e.keys != lastKeys) moveFlags |= IMouseHandler::kKeysChanged;
  lastWhere = e.where;
  lastKeys = e.keys;
  // An end that arrives as a move finishes the press as not canceled, instead of sending a last
  // move.
  if (event.eventType == TouchEvent::kEnd) {
    onTouchEnd(event, false);
    return true;
  }
  return mouseHandler->move(e, moveFlags);
}

void UserControl::TouchHandler::onTouchEnd(const TouchEvent& event, bool canceled) {
  // A touch that already ended during a move has no handler left.
  if (!mouseHandler) return;
  MouseEvent e = toMouseEvent(event, MouseEvent::kReleased, view.get());
  // Emptying the member before the call means end reaches the handler once, even if this method is
  // entered again meanwhile; the local reference keeps the handler alive until end returns.
  ObjectReference<IMouseHandler> handler = std::move(mouseHandler);
  handler->end(e, canceled);
}
