#pragma once
// A reference to an Object that does not own it and reads as null once the
// object is gone (or dying), for holders that watch an object across events
// without keeping it alive: the object may be freed at any time, and the
// holder finds out on its next read instead of touching freed memory.
//   GuardedReference<Venue> venue(manager->getActiveVenue());
//   if (Venue* v = venue.get()) v->...;   // null once the venue was freed
//
// Holds one reference to the object's ObjectGuard, never one to the object.

#include <cstddef>

#include "core/object/object.h"
#include "core/object/objectguard.h"
#include "core/object/objectreference.h"

template <class T>
class GuardedReference {
 public:
  GuardedReference() = default;
  GuardedReference(std::nullptr_t) {}
  /// Watches object (lent; null allowed).
  explicit GuardedReference(T* object) { assign(object); }

  GuardedReference& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  /// Watches object (lent; null allowed) instead.
  void assign(T* object) {
    guard_ = object ? ObjectReference<ObjectGuard>(static_cast<Object*>(object)->getGuard()) : nullptr;
    object_ = object;
  }
  /// Watches nothing.
  void reset() {
    guard_ = nullptr;
    object_ = nullptr;
  }

  /// The object (lent) while it lives, else null.
  T* get() const { return guard_ && guard_->get() ? object_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  /// Whether this watches object and it lives (identity).
  friend bool operator==(const GuardedReference& r, const T* object) { return r.get() == object; }
  friend bool operator==(const GuardedReference& r, std::nullptr_t) { return r.get() == nullptr; }

 private:
  ObjectReference<ObjectGuard> guard_;
  T* object_ = nullptr;  // lent: valid only while guard_ answers it
};
