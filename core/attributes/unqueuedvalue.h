#pragma once
// The value taken from the front of an attribute queue.
//
// The queue held a reference to an object value; taking the value out hands
// that reference to this holder, never to a bare Variant that a caller could
// forget to release. The holder releases it when it dies unless the caller
// takes it over with takeObject(). Texts come out owned, numbers as copies.
// A queued object that the queue only pointed at (queued without a
// reference) is retained on the way out, so the holder always owns what it
// holds and takeObject() always hands over a real reference.

#include "core/object/objectreference.h"
#include "core/values/variant.h"

class UnqueuedValue {
 public:
  UnqueuedValue() = default;
  UnqueuedValue(const UnqueuedValue&) = delete;
  UnqueuedValue& operator=(const UnqueuedValue&) = delete;
  UnqueuedValue(UnqueuedValue&& other) noexcept = default;
  UnqueuedValue& operator=(UnqueuedValue&& other) noexcept = default;
  /// Releases an object that was not taken over.
  ~UnqueuedValue() = default;

  /// The value; an object in it is lent by this holder.
  const Variant& getValue() const { return value_; }
  bool isObject() const { return value_.isObject(); }

  /// Hands the object and its reference to the caller and leaves the holder
  /// empty. Null (holder unchanged) when the value is no object or a null
  /// object.
  [[nodiscard]] ObjectReference<IUnknown> takeObject();

  /// Replaces the held value with a copy of value that owns its text or
  /// object (a borrowed one is retained).
  void assign(const Variant& value);
  /// Releases what is held; empty afterwards.
  void clear() { value_.clear(); }

 private:
  Variant value_;
};
