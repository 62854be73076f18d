#pragma once
// A touch handler that hands gestures to its control's onGesture, with the
// position converted from window to view coordinates. Views make it in their
// createTouchHandler and fill its list of wanted gestures.

#include "appshell/mouse/mousehandlerbase.h"
#include "appshell/views/usercontrol.h"

class UserControl::GestureHandler : public Object, public MouseHandlerBase {
  DECLARE_CLASS_ABSTRACT(UserControl::GestureHandler, Object)

 public:
  /// owner is lent (it outlives its handlers); its native view is held.
  explicit GestureHandler(UserControl* owner);

  /// ITouchHandler::iid gives the touch interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// A copy of event with its position in view coordinates to the owner's
  /// onGesture; false without an owner.
  bool gesture(const GestureEvent& event) override;

 private:
  UserControl* owner;
};
