#pragma once
// The head of every event of the GUI library, and the view events.
//
// An event starts with its class (category) and type, then its time; the
// records that carry more put their own fields behind that head at byte 16.

#include <cstdint>

struct GuiEvent {
  /// Event classes (categories) as the GUI library numbers them.
  enum Class : int32_t {
    kMouseEvent = 2,
    kGestureEvent = 4,
    kContextMenuEvent = 8,
    kTooltipEvent = 9,
    kViewEvent = 11,
    kDisplayEvent = 12,
    kStyleEvent = 13,
  };

  int32_t eventClass = 0;
  int32_t eventType = 0;
  double eventTime = 0;  ///< seconds

  GuiEvent() = default;
  GuiEvent(int32_t eventClass, int32_t eventType, double eventTime = 0)
      : eventClass(eventClass), eventType(eventType), eventTime(eventTime) {}
};

/// An event with four further words (view, display, style and key events):
/// byte 16 is data[0], byte 24 data[2].
struct ViewEvent : GuiEvent {
  /// View event types (class kViewEvent).
  enum Type : int32_t {
    kDraw = 0,
    kEvent1 = 1,
    kActivate = 2,
    kDeactivate = 3,
    kAttached = 4,
    kRemoved = 5,
    kSized = 6,
    kEvent7 = 7,
    kEvent8 = 8,
  };

  int32_t data[4] = {0, 0, 0, 0};

  ViewEvent() = default;
  ViewEvent(int32_t eventClass, int32_t eventType) : GuiEvent(eventClass, eventType) {}
};

static_assert(sizeof(ViewEvent) == 32, "a view event is 32 bytes");
