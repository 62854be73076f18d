/*
 * Gives scripts read access to a mouse event. The position goes out as a Point box that
 * cachedPoint_ keeps for later reads, the modifier keys as an integer. setProperty refuses
 * whatever it is given.
 */
#include "core/boxed/boxedmouseevent.h"

#include <new>

#include "core/boxed/boxedpoint.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"

DEFINE_CLASS(Boxed::MouseEvent, Object, "Boxed::MouseEvent");

namespace Boxed {

MouseEvent::MouseEvent(const MouseEvent& other) : Object(other), event_(other.event_) {}

bool MouseEvent::getProperty(::Variant& value, const CString& name) {
  if (name == "mouseLoc") {
    if (!cachedPoint_) {
      cachedPoint_ = adoptReference(new (std::nothrow) Point(event_.where));
      if (!cachedPoint_) return false;
    } else {
      // Undoes changes a script made to the box. Results of earlier reads refer to the same box,
      // so they move with it.
      cachedPoint_->setPoint(event_.where);
    }
    value.setObject(static_cast<IObject*>(cachedPoint_.get()));
    value.share();
    return true;
  }
  if (name == "modifier") {
    value = static_cast<int64_t>(event_.keys & ::MouseEvent::kModifierKeys);
    return true;
  }
  return false;
}

bool MouseEvent::setProperty(const CString&, const ::Variant&) { return false; }

}  // namespace Boxed
