#pragma once
// The abstract iterator over framework objects.

#include "core/containers/icontainer.h"
#include "core/object/object.h"
#include "core/object/objectvalue.h"

class Iterator : public Object, public IIterator {
  DECLARE_CLASS_ABSTRACT(Iterator, Object)
 public:
  Iterator() = default;
  Iterator(const Iterator& other) : Object(other), IIterator() {}

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Back to the first element.
  virtual void first() = 0;
  /// To the last element.
  virtual void last() = 0;
  /// The current element (lent), then one step forward; null when the
  /// position is outside the elements.
  virtual Object* next() = 0;
  /// The current element (lent), then one step back; null when the position
  /// is outside the elements.
  virtual Object* previous() = 0;

  // IIterator: next() as the element's IObject.
  IUnknown* nextObject() override;

  /// Scripting: "done", "first", "last", "next" and "previous" (the last two
  /// answer the element as an object value that does not own it).
  bool invokeMethod(Variant& result, IMessage& message) override;
};
