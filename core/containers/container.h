#pragma once
// The abstract container of framework objects.
//
// Ownership: with bit 0 of the owns flag set (kOwnsElements) the container
// holds one reference to each element: add takes over the caller's
// reference, removeAll and destruction release the elements. remove never
// releases: the reference goes back to the caller. Without the bit the
// container only points at its elements, which must outlive their stay.
//
// Archive form (save and load through a Storage): "count" = the number of
// elements, and the elements queued under "items" in iteration order.

#include <cstdint>

#include "core/containers/icontainer.h"
#include "core/containers/iterator.h"
#include "core/object/object.h"

class Container : public Object, public IContainer {
  DECLARE_CLASS_ABSTRACT(Container, Object)
 public:
  /// Bit 0 of the owns flag.
  static constexpr int32_t kOwnsElements = 1;

  /// Modes of addAll.
  enum AddMode : int32_t { kAddPointer = 0, kAddRetained = 1, kAddClone = 2 };

  Container() = default;
  Container(const Container& other) : Object(other), IContainer() {}

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  int32_t getOwnsFlags() const { return owns_; }
  void setOwnsFlags(int32_t flags) { owns_ = flags; }
  bool ownsElements() const { return (owns_ & kOwnsElements) != 0; }
  /// Sets or clears bit 0 of the owns flag.
  void setOwnsElements(bool owns) { owns_ = owns ? (owns_ | kOwnsElements) : (owns_ & ~kOwnsElements); }

  // --- container operations ---
  /// A new iterator at the first element (count 1), or null.
  [[nodiscard]] Iterator* newIterator() override = 0;
  virtual bool isEmpty() const = 0;
  virtual int32_t count() const = 0;
  /// The element at index (lent), null outside 0..count-1.
  virtual Object* at(int32_t index) const = 0;
  /// Index of this very object (identity), or -1.
  virtual int32_t indexOf(const Object* object) const = 0;
  /// Index of the first element whose equals() is true for object, or -1.
  virtual int32_t indexOfEqual(const Object* object) const;
  /// Appends object (null is refused). An owning container takes over the
  /// caller's reference. False when the element could not be stored: the
  /// reference then stays with the caller and nothing changed.
  [[nodiscard]] virtual bool add(Object* object) = 0;
  /// Removes the first element that is this very object, without releasing
  /// it; false when absent.
  virtual bool remove(Object* object) = 0;
  /// Releases every element when owning, then empties the container.
  virtual void removeAll() = 0;
  /// The first element whose equals() is true for object (lent), or null.
  virtual Object* findEqual(const Object* object) const;
  /// Inserts object before the first element that compares greater than it
  /// (ties keep insertion order), else appends; as add on failure.
  [[nodiscard]] virtual bool addSorted(Object* object) = 0;

  /// Adds every element of source in its iteration order with add(): mode
  /// kAddPointer as it is, kAddRetained retained, kAddClone a clone (null
  /// clones are skipped). Answers false when an element could not be added
  /// (a retained element or clone that was refused is released again).
  [[nodiscard]] bool addAll(const Container& source, int32_t mode);

  // --- persistence ---
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Owns its elements from now on and adds the objects queued under "items";
  /// false when an element could not be stored.
  [[nodiscard]] bool load(const Storage& storage) override;

  // --- scripting: property "count"; methods "at", "findEqual", "newIterator"
  bool getProperty(Variant& value, const CString& name) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

 protected:
  /// Releases an element the container owns.
  void releaseElement(Object* object) const {
    if (object && ownsElements()) object->release();
  }

  int32_t owns_ = 0;
};
