/*
 * Sorts each GUI event by class and then by type into one virtual operation, and supplies the
 * defaults that hand some events back to the native view. An event enters at handleEvent, goes to
 * the operation a derived view may override, and from the default version on to baseHandling. The
 * answer travels back the same way, except where handleEvent fixes it itself, as for most view
 * events.
 */
#include "appshell/views/abstractusercontrol.h"

IMouseHandler* AbstractUserControl::createMouseHandler(const MouseEvent&) { return nullptr; }
ITouchHandler* AbstractUserControl::createTouchHandler(const TouchEvent&) { return nullptr; }
IDragHandler* AbstractUserControl::createDragHandler(const DragEvent&) { return nullptr; }

bool AbstractUserControl::baseHandling(GuiEvent& event) { return nativeView && nativeView->handleBaseEvent(event); }

void AbstractUserControl::onSize(const Point& size) {
  // handleEvent has already unpacked the size into a Point, so the event is built anew: a size of
  // 300 by 200 travels as data[0] = 300 and data[1] = 200.
  ViewEvent e(EventClass::kView, ViewEvent::kSized);
  e.data[0] = size.x;
  e.data[1] = size.y;
  baseHandling(e);
}

void AbstractUserControl::draw(const DrawEvent& event) {
  // Base handling takes a mutable event, so it works on a copy and the caller's const event stays
  // unchanged.
  DrawEvent e = event;
  baseHandling(e);
}

bool AbstractUserControl::onMouseDown(const MouseEvent& event) {
  MouseEvent e = event;
  return baseHandling(e);
}

// No copy here: whatever base handling writes into the event is seen by the caller.
bool AbstractUserControl::onWheel(GuiEvent& event) { return baseHandling(event); }

bool AbstractUserControl::onGesture(const GestureEvent& event) {
  GestureEvent e = event;
  return baseHandling(e);
}

bool AbstractUserControl::handleEvent(GuiEvent& event) {
  // A type has meaning only within its class: 0 is a key going down under kKey but a mouse press
  // under kMouse.
  int32_t type = event.eventType;
  switch (event.eventClass) {
    case EventClass::kKey:
      if (type == 0) return onKeyDown(event);
      if (type == 1) return onKeyUp(event);
      return false;
    case EventClass::kMouse: {
      // The native view delivers mouse events as MouseEvent records.
      const auto& mouse = static_cast<const MouseEvent&>(event);
      switch (type) {
        case 0:
          return onMouseDown(mouse);
        case 1:
          return onMouseUp(mouse);
        case 2:
          return onMouseType2(mouse);
        case 3:
          return onMouseMove(mouse);
        case 4:
          return onMouseType4(mouse);
        default:
          return false;
      }
    }
    case EventClass::kWheel:
      return onWheel(event);
    case EventClass::kGesture:
      return onGesture(static_cast<const GestureEvent&>(event));
    case EventClass::kCategory6:
      return onCategory6(event);
    case EventClass::kCategory7:
      switch (type) {
        case 0:
          return onCategory7Type0(event);
        case 1:
          return onCategory7Type1(event);
        case 2:
          return onCategory7Type2(event);
        case 3:
          return onCategory7Type3(event);
        default:
          return false;
      }
    case EventClass::kContextMenu:
      return onContextMenu(event);
    case EventClass::kTooltip:
      return onTooltip(event);
    case EventClass::kView: {
      // Drawing is picked out before the cast below because it arrives as a DrawEvent, not as a
      // ViewEvent.
      if (type == ViewEvent::kDraw) {
        draw(static_cast<const DrawEvent&>(event));
        return true;
      }
      // The other view events are ViewEvent records.
      const auto& view = static_cast<const ViewEvent&>(event);
      switch (type) {
        case ViewEvent::kEvent1:
          // The comma drops the operation's own answer, so an override that returns true still
          // leaves this event answered false.
          return onViewEvent1(), false;
        case ViewEvent::kActivate:
          onActivate(true);
          return true;
        case ViewEvent::kDeactivate:
          onActivate(false);
          return true;
        case ViewEvent::kAttached:
          onAttached(view.data[0]);
          return true;
        case ViewEvent::kRemoved:
          onRemoved(view.data[0]);
          return true;
        case ViewEvent::kSized:
          onSize(Point{view.data[0], view.data[1]});
          return true;
        case ViewEvent::kEvent7:
          onViewEvent7(view);
          return true;
        case ViewEvent::kEvent8:
          onViewEvent8(view.data[2], view);
          return true;
        default:
          return false;
      }
    }
    // Display and style events are not split by type; an override has to look at eventType itself.
    case EventClass::kDisplay:
      onDisplayEvent(static_cast<const ViewEvent&>(event));
      return true;
    case EventClass::kStyle:
      onStyleEvent(static_cast<const ViewEvent&>(event));
      return true;
    default:
      return false;
  }
}
