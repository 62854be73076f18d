/*
 * Joins the counted object and the pointer tracking in one interface query, trying IMouseHandler
 * before Object.
 */
#include "appshell/mouse/mousehandler.h"

DEFINE_CLASS(UserControl::MouseHandler, Object, "UserControl::MouseHandler");

tresult UserControl::MouseHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMouseHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}
