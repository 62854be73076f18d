/*
 * Records the last position and flags and counts the updates, even when an update repeats the same
 * values.
 */
#include "platform/gui/views/touchfeedback.h"

#include <new>

#include "platform/system/files/pluginmanager.h"

void TouchFeedback::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<ITouchFeedback*>(new (std::nothrow) TouchFeedback); });
}

void TouchFeedback::update(Point p, uint32_t flags) {
  position_ = p;
  flags_ = flags;
  ++updates_;
}
