/*
 * Filters touch events before they reach the overridable hooks and stores the wanted gestures,
 * which a caller reads by index from 0 up to the count.
 */
#include "appshell/mouse/mousehandlerbase.h"

MouseHandlerBase::MouseHandlerBase(INativeView* view) : view(view) { requiredGestures.reserve(5); }

bool MouseHandlerBase::move(const TouchEvent& event) {
  if (event.eventType < 0 || event.eventType > TouchEvent::kEnd) return false;
  return onTouchMove(event);
}

void MouseHandlerBase::end(const TouchEvent& event, bool canceled) {
  if (event.eventType != TouchEvent::kCancel) onTouchEnd(event, canceled);
}

bool MouseHandlerBase::getRequiredGesture(int32_t index, int32_t& code, int32_t& priority) const {
  // A bad index leaves code and priority untouched.
  if (index < 0 || index >= countRequiredGestures()) return false;
  code = requiredGestures[static_cast<size_t>(index)].first;
  priority = requiredGestures[static_cast<size_t>(index)].second;
  return true;
}

void MouseHandlerBase::addRequiredGesture(int32_t code, int32_t priority) {
  // Grows in steps of five: with five entries filling a capacity of five, the sixth first reserves
  // room for ten.
  if (requiredGestures.size() == requiredGestures.capacity()) requiredGestures.reserve(requiredGestures.size() + 5);
  requiredGestures.emplace_back(code, priority);
}
