/*
 * Passes gestures from the touch interface to the owning control, using the native view taken from
 * that control at construction to convert positions.
 */
#include "appshell/mouse/gesturehandler.h"

DEFINE_CLASS_ABSTRACT(UserControl::GestureHandler, Object, "UserControl::GestureHandler");

UserControl::GestureHandler::GestureHandler(UserControl* owner)
    : MouseHandlerBase(owner ? owner->getNativeView() : nullptr), owner(owner) {}

tresult UserControl::GestureHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<ITouchHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool UserControl::GestureHandler::gesture(const GestureEvent& event) {
  if (!owner) return false;
  // The conversion writes in place and the incoming event is const, hence the copy; without a view
  // the position stays in window coordinates.
  GestureEvent copy = event;
  if (view) view->windowToView(copy.where);
  return owner->onGesture(copy);
}
