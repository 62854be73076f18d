#pragma once
// What a native view calls on the view object it hosts: every event, and the
// handlers for presses, touches and drags.

#include "platform/gui/views/dragevent.h"
#include "platform/gui/views/touchevent.h"
#include "platform/guivalues/guievent.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/text/iunknown.h"

class IDragHandler;
class IMouseHandler;
class ITouchHandler;

class IUserControl : public IUnknown {
 public:
  static constexpr UID iid{0x039CA430, 0x93AD, 0x45D1, 0x95, 0x19, 0x95, 0xA4, 0x81, 0x0A, 0x66, 0xB5};

  /// The event is lent for the call; its class tells its record (a
  /// MouseEvent for class 2, a DrawEvent for class 11 type 0, a ViewEvent for
  /// the other view, display and style events). True when handled.
  virtual bool handleEvent(GuiEvent& event) = 0;
  /// A new handler (count 1 for the caller) or null.
  virtual IMouseHandler* createMouseHandler(const MouseEvent& event) = 0;
  virtual ITouchHandler* createTouchHandler(const TouchEvent& event) = 0;
  virtual IDragHandler* createDragHandler(const DragEvent& event) = 0;
  /// The view's controller, lent; may be null.
  virtual IUnknown* getController() = 0;

 protected:
  ~IUserControl() = default;
};

/// How a view object is handed to its native view.
class IUserControlHost : public IUnknown {
 public:
  static constexpr UID iid{0x4003F312, 0x1C59, 0x46F8, 0x92, 0xC0, 0x54, 0xEC, 0xCD, 0x45, 0xD4, 0xEF};

  /// The native view keeps control (retained) until it dies; null lets it go.
  virtual void setUserControl(IUserControl* control) = 0;

 protected:
  ~IUserControlHost() = default;
};
