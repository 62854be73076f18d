#pragma once
// A mouse event carried as a framework object: the item models hand one to
// the view that edits a cell, and scripts read where it happened and which
// modifier keys were held.

#include "core/boxed/boxedpoint.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "platform/guivalues/mouseevent.h"

namespace Boxed {

class MouseEvent : public Object {
  DECLARE_CLASS(MouseEvent, Object)

 public:
  /// The event of type 0 at (0, 0) with key state 0.
  MouseEvent() : event_(0, ::Point{0, 0}, 0) {}
  explicit MouseEvent(const ::MouseEvent& event) : event_(event) {}
  /// Copies the whole event. The copy gets a cached point of its own (made
  /// on its first "mouseLoc" read): a script moving one never moves the
  /// other.
  MouseEvent(const MouseEvent& other);
  MouseEvent& operator=(const MouseEvent&) = delete;

  const ::MouseEvent& getEvent() const { return event_; }
  void setEvent(const ::MouseEvent& event) { event_ = event; }

  /// "mouseLoc": the cached point box (made on the first read; the result
  /// holds a reference of its own), set to the event's position on every
  /// read. "modifier": the key state's modifier bits (AND 0x78). Other names
  /// are not handled.
  bool getProperty(::Variant& value, const CString& name) override;
  /// Read only: false.
  bool setProperty(const CString& name, const ::Variant& value) override;

 private:
  ::MouseEvent event_;
  ObjectReference<Point> cachedPoint_;
};

}  // namespace Boxed
