#include "appshell/mouse/mousehandler.h"

DEFINE_CLASS(UserControl::MouseHandler, Object, "UserControl::MouseHandler", nullptr);

tresult UserControl::MouseHandler::queryInterface(const UID& iid, void** out) {
  if (iid == IMouseHandler::iid) {
    retain();
    *out = static_cast<IMouseHandler*>(this);
    return kResultOk;
  }
  return Object::queryInterface(iid, out);
}
