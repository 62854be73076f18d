#pragma once
// The touch adapter: touch input drives a view's mouse handler. A touch
// becomes a MouseEvent (see toMouseEvent); begin, moves and the end reach the
// mouse handler as a press, moves and a release. When the mouse handler's
// flags ask for it (bits 0x30), a touch feedback object follows the finger.

#include "appshell/mouse/mousehandlerbase.h"
#include "appshell/views/usercontrol.h"
#include "platform/gui/views/imousehandler.h"
#include "platform/gui/views/itouchfeedback.h"

class UserControl::TouchHandler : public Object, public MouseHandlerBase {
  DECLARE_CLASS_ABSTRACT(UserControl::TouchHandler, Object)

 public:
  /// view and handler are held.
  TouchHandler(INativeView* view, IMouseHandler* handler);

  /// ITouchHandler::iid gives the touch interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Types above 2: false. Otherwise onTouchMove; after a true answer the
  /// feedback is made (when the handler's flags ask) or moved.
  bool move(const TouchEvent& event) override;
  void onTouchBegin(const TouchEvent& event) override;
  /// Moves reach the mouse handler with flags 1 (position) and 2 (keys); a
  /// touch that ended (type 2) ends the mouse handler instead. True without
  /// a mouse handler or for types 3 and above.
  bool onTouchMove(const TouchEvent& event) override;
  /// Ends and lets go the mouse handler; nothing when it is already gone.
  void onTouchEnd(const TouchEvent& event, bool canceled) override;

  /// The mouse event for touch event t: the touch with t's id, its position
  /// converted by view from window to view coordinates, keys = t's keys
  /// with the primary button, time = the touch's milliseconds x 0.001, the
  /// input device and device data copied, the two last fields 0. Without
  /// that touch: (0, 0), no keys, every other field at its default.
  static MouseEvent toMouseEvent(const TouchEvent& t, int32_t type, INativeView* view);

  IMouseHandler* getMouseHandler() const { return mouseHandler.get(); }
  ITouchFeedback* getFeedback() const { return feedback.get(); }

 private:
  ObjectReference<IMouseHandler> mouseHandler;
  Point lastWhere;
  uint32_t lastKeys = 0;
  ObjectReference<ITouchFeedback> feedback;
};
