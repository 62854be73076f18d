#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "core/object/objectreference.h"

/// A growable vector of interface pointers holding one reference to each
/// element. Capacity grows in multiples of the growth step.
template <class I>
class InterfaceVector {
 public:
  explicit InterfaceVector(int32_t growthStep = 5) : growthStep_(growthStep > 0 ? growthStep : 1) {}
  /// Same growth step and capacity; every element retained.
  InterfaceVector(const InterfaceVector& other) : growthStep_(other.growthStep_) {
    if (setCapacity(other.capacity_))
      for (int32_t i = 0; i < other.count_; ++i) items_[count_++] = other.items_[i];
  }
  InterfaceVector& operator=(const InterfaceVector&) = delete;
  /// Releases every element.
  ~InterfaceVector() { removeAll(); }

  int32_t count() const { return count_; }
  int32_t getCapacity() const { return capacity_; }
  bool isEmpty() const { return count_ == 0; }
  /// Lent; null outside 0..count-1.
  I* at(int32_t index) const { return index >= 0 && index < count_ ? items_[index].get() : nullptr; }

  /// Appends item (retained); false for null or when the storage cannot
  /// grow.
  [[nodiscard]] bool add(I* item) {
    if (!item) return false;
    if (count_ == capacity_ && !setCapacity(count_ + 1)) return false;
    items_[count_++].assign(item);
    return true;
  }
  /// Removes and releases the first occurrence; false when absent.
  bool remove(I* item) {
    for (int32_t i = 0; i < count_; ++i) {
      if (items_[i].get() != item) continue;
      ObjectReference<I> removed = std::move(items_[i]);  // released once the vector is whole again
      for (int32_t j = i; j + 1 < count_; ++j) items_[j] = std::move(items_[j + 1]);
      --count_;
      return true;
    }
    return false;
  }
  /// Releases every element and frees the storage.
  void removeAll() { (void)setCapacity(0); }  // freeing never fails

  /// Rounds n up to the growth step; 0 or less frees everything. Elements
  /// beyond a smaller capacity are released, first to last. False when
  /// memory runs out (nothing changes).
  [[nodiscard]] bool setCapacity(int32_t n) {
    if (n <= 0) {
      ObjectReference<I>* old = std::exchange(items_, nullptr);
      int32_t oldCount = std::exchange(count_, 0);
      capacity_ = 0;
      releaseRange(old, 0, oldCount);
      delete[] old;
      return true;
    }
    int64_t rounded = (static_cast<int64_t>(n) + growthStep_ - 1) / growthStep_ * growthStep_;
    if (rounded > 0x7FFFFFFF / static_cast<int64_t>(sizeof(I*))) return false;
    if (rounded == capacity_) return true;
    auto* fresh = new (std::nothrow) ObjectReference<I>[static_cast<size_t>(rounded)];
    if (!fresh) return false;
    const int32_t keep = count_ < rounded ? count_ : static_cast<int32_t>(rounded);
    for (int32_t i = 0; i < keep; ++i) fresh[i] = std::move(items_[i]);
    releaseRange(items_, keep, count_);
    delete[] items_;
    items_ = fresh;
    count_ = keep;
    capacity_ = static_cast<int32_t>(rounded);
    return true;
  }

 private:
  // In index order, which delete[] would reverse.
  static void releaseRange(ObjectReference<I>* items, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) items[i].reset();
  }

  ObjectReference<I>* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growthStep_;
};
