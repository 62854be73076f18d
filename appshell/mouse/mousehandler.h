#pragma once
// The framework base of mouse handlers: a counted object with the tracking
// of AbstractMouseHandler and the control it belongs to (lent: the handler
// lives only while the control tracks the pointer).

#include "appshell/mouse/abstractmousehandler.h"
#include "appshell/views/usercontrol.h"

class UserControl::MouseHandler : public Object, public AbstractMouseHandler {
  DECLARE_CLASS(UserControl::MouseHandler, Object)

 public:
  /// owner may be null (a handler made by class name has none).
  explicit MouseHandler(UserControl* owner = nullptr) : owner(owner) {}
  /// Copies the owner pointer (not counted), the three events and the
  /// flags.
  MouseHandler(const MouseHandler& other) = default;

  /// IMouseHandler::iid gives the handler interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  UserControl* owner;
};
