#pragma once
// An array of framework objects. Its storage grows geometrically (in units
// of the growth step: 10 by default, 5 for copies), so filling it is linear;
// count and at answer directly. Taking elements from the front (a queue
// drained first in, first out) costs a constant amortised time: the taken
// slots are skipped and given back in one move once they are half the
// storage.

#include <cstdint>

#include "base/containers/vector.h"
#include "core/containers/container.h"

class ObjectArray : public Container {
  DECLARE_CLASS(ObjectArray, Container)
 public:
  static constexpr int32_t kDefaultGrowthStep = 10;
  static constexpr int32_t kCopyGrowthStep = 5;

  /// Empty, not owning, capacity 0.
  explicit ObjectArray(int32_t growthStep = kDefaultGrowthStep) : items_(growthStep) {}
  /// Clones of every element of other (growth step 5), owns flag copied; a
  /// copy of a non-owning array holds the same elements. When memory runs
  /// short the copy holds fewer elements.
  ObjectArray(const ObjectArray& other);
  /// Releases the elements when owning.
  ~ObjectArray() override;

  [[nodiscard]] Iterator* newIterator() override;
  bool isEmpty() const override { return items_.count() == head_; }
  int32_t count() const override { return items_.count() - head_; }
  Object* at(int32_t index) const override { return index >= 0 && index < count() ? items_[head_ + index] : nullptr; }
  int32_t indexOf(const Object* object) const override;
  /// Appends. False (reference stays with the caller, nothing changed) for
  /// null or when the storage cannot grow.
  [[nodiscard]] bool add(Object* object) override;
  bool remove(Object* object) override;
  void removeAll() override;
  [[nodiscard]] bool addSorted(Object* object) override;

  /// Inserts before index (0..count); false for null, an index outside that
  /// range or when the storage cannot grow (the reference stays with the
  /// caller).
  [[nodiscard]] bool insertAt(int32_t index, Object* object);
  /// Removes the element at index without releasing it and answers it (the
  /// reference goes to the caller when owning); null outside the range.
  Object* removeAt(int32_t index);

  /// The slots the storage has (taken front slots included).
  int32_t getCapacity() const { return items_.getCapacity(); }
  int32_t getGrowthStep() const { return items_.getGrowthStep(); }
  void setGrowthStep(int32_t step) { items_.setGrowthStep(step); }
  /// Sets the capacity (rounded up to the growth step); false when the
  /// storage cannot be allocated.
  [[nodiscard]] bool setCapacity(int32_t n);

 private:
  /// Gives the taken front slots back (one move of the elements).
  void compact();

  Core::Vector<Object*> items_;
  int32_t head_ = 0;  // slots before it were taken from the front
};
