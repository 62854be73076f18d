#pragma once
// An array of framework objects. Grows by a fixed step (10 by default, 5 for
// copies); count and at answer directly.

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
  bool isEmpty() const override { return items_.isEmpty(); }
  int32_t count() const override { return items_.count(); }
  Object* at(int32_t index) const override { return items_.at(index); }
  int32_t indexOf(const Object* object) const override;
  /// Appends; grows by the growth step when full. False (reference stays with
  /// the caller, nothing changed) for null or when the storage cannot grow.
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

  int32_t getCapacity() const { return items_.getCapacity(); }
  int32_t getGrowthStep() const { return items_.getGrowthStep(); }
  void setGrowthStep(int32_t step) { items_.setGrowthStep(step); }
  /// Sets the capacity (rounded up to the growth step); false when the
  /// storage cannot be allocated.
  [[nodiscard]] bool setCapacity(int32_t n) { return items_.setCapacity(n); }

 private:
  Core::Vector<Object*> items_;
};
