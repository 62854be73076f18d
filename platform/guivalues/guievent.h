#pragma once
// The head of every event of the GUI library, and the view events.
//
// An event starts with its class (category) and type, then its time; the
// records that carry more put their own fields behind that head at byte 16.

#include <cstdint>

/// Event classes (categories) as the GUI library numbers them. The library
/// also sends classes 6 and 7, whose meaning is its own; a view answers them
/// with its defaults.
enum class EventClass : int32_t {
  kNone = 0,  ///< the touch and drag records, which carry no class
  kKey = 1,
  kMouse = 2,
  kWheel = 3,
  kGesture = 4,
  kCategory6 = 6,
  kCategory7 = 7,
  kContextMenu = 8,
  kTooltip = 9,
  kView = 11,
  kDisplay = 12,
  kStyle = 13,
};

struct GuiEvent {
  EventClass eventClass = EventClass::kNone;
  int32_t eventType = 0;
  double eventTime = 0;  ///< seconds

  GuiEvent() = default;
  GuiEvent(EventClass eventClass, int32_t eventType, double eventTime = 0)
      : eventClass(eventClass), eventType(eventType), eventTime(eventTime) {}
};

/// An event with four further words (view, display, style and key events):
/// byte 16 is data[0], byte 24 data[2].
struct ViewEvent : GuiEvent {
  /// View event types (class EventClass::kView).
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
  ViewEvent(EventClass eventClass, int32_t eventType) : GuiEvent(eventClass, eventType) {}
};

static_assert(sizeof(ViewEvent) == 32, "a view event is 32 bytes");
