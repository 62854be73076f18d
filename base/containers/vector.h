#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Core {

/**
 * Growable array whose capacity is always a multiple of its growth step.
 *
 * Adding to a full vector grows it by half its capacity, and at least by the
 * growth step (so a small list grows a step at a time, and the step stays
 * the capacity's unit). Growth by a fixed step would copy a long list once
 * per step, which makes building it quadratic; growing by a share of the
 * capacity copies it a logarithmic number of times. When the larger block
 * cannot be had, growth by one step is tried. Every change of capacity goes
 * through setCapacity(), which either succeeds completely or changes
 * nothing, so a failed allocation never loses items.
 *
 * Ownership: the vector owns its item storage and the item objects in it
 * (it destroys them on removal and at destruction). When the items are
 * pointers, the pointees are NOT owned: whoever stores a pointer keeps the
 * responsibility for what it points to.
 *
 * Storage is 16-byte aligned. Items are constructed only in [0, count());
 * slots beyond the count are raw memory and never exposed.
 *
 * Failures: operations that need room answer false when the storage cannot
 * grow and leave the vector as it was. Index-based reads outside the range
 * answer a default-constructed item (null for pointers), index-based edits
 * answer false. Nothing throws unless T's own copy or move throws.
 */
template <typename T>
class Vector {
 public:
  static constexpr int kDefaultGrowthStep = 5;

  /** An empty vector (capacity 0). A growth step below 1 counts as 1. */
  explicit Vector(int growthStep = kDefaultGrowthStep) noexcept : growthStep(growthStep > 0 ? growthStep : 1) {}

  /**
   * Copies the source's items and growth step; the capacity is what
   * setCapacity (source capacity) gives. When memory is short the copy is
   * left empty (check count() against the source when that matters).
   */
  Vector(const Vector& other) : growthStep(other.growthStep) { copyFrom(other); }

  /** Takes over the other vector's storage; the other is left empty. */
  Vector(Vector&& other) noexcept
      : data(other.data), itemCount(other.itemCount), capacity(other.capacity), growthStep(other.growthStep) {
    other.data = nullptr;
    other.itemCount = 0;
    other.capacity = 0;
  }

  /** Replaces the items with copies of the other's (growth step included). */
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      removeAll();
      growthStep = other.growthStep;
      copyFrom(other);
    }
    return *this;
  }

  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      removeAll();
      data = other.data;
      itemCount = other.itemCount;
      capacity = other.capacity;
      growthStep = other.growthStep;
      other.data = nullptr;
      other.itemCount = 0;
      other.capacity = 0;
    }
    return *this;
  }

  ~Vector() { removeAll(); }

  int count() const noexcept { return itemCount; }
  bool isEmpty() const noexcept { return itemCount == 0; }
  int getCapacity() const noexcept { return capacity; }
  int getGrowthStep() const noexcept { return growthStep; }

  /** Changes the step (the least growth, and the unit of the capacity) for
      later growth; a step below 1 counts as 1. */
  void setGrowthStep(int step) noexcept { growthStep = step > 0 ? step : 1; }

  /**
   * Sets the capacity to n rounded up to a multiple of the growth step.
   * n <= 0 frees the storage (count becomes 0). A capacity below the count
   * drops the items beyond it. Answers false, changing nothing, when the
   * storage cannot be allocated or its byte size would exceed 32 bits.
   */
  [[nodiscard]] bool setCapacity(int n) {
    if (n == capacity) return true;
    if (n <= 0) {
      removeAll();
      return true;
    }
    std::int64_t rounded = ((static_cast<std::int64_t>(n) + growthStep - 1) / growthStep) * growthStep;
    if (rounded > std::numeric_limits<int>::max()) return false;
    if (rounded == capacity) return true;
    if (static_cast<std::uint64_t>(rounded) * sizeof(T) > 0xFFFFFFFFull) return false;

    T* fresh = static_cast<T*>(::operator new(static_cast<std::size_t>(rounded) * sizeof(T), kAlignment, std::nothrow));
    if (!fresh) return false;

    int keep = itemCount < rounded ? itemCount : static_cast<int>(rounded);
    for (int i = 0; i < keep; i++) ::new (static_cast<void*>(fresh + i)) T(std::move_if_noexcept(data[i]));
    for (int i = 0; i < itemCount; i++) data[i].~T();
    freeStorage();

    data = fresh;
    itemCount = keep;
    capacity = static_cast<int>(rounded);
    return true;
  }

  /** Appends the item; false when it cannot grow (nothing added, the item left as it was). */
  [[nodiscard]] bool add(const T& item) { return emplaceAt(itemCount, item); }
  [[nodiscard]] bool add(T&& item) { return emplaceAt(itemCount, std::move(item)); }

  /**
   * Inserts at index 0..count(); later items move up by one.
   * False for an index outside that range or when the storage cannot grow.
   */
  [[nodiscard]] bool insertAt(int index, const T& item) { return emplaceAt(index, item); }
  [[nodiscard]] bool insertAt(int index, T&& item) { return emplaceAt(index, std::move(item)); }

  /** Removes the item at the index, shifting the later ones down; false when out of range. */
  bool removeAt(int index) {
    if (index < 0 || index >= itemCount) return false;
    for (int i = index; i + 1 < itemCount; i++) data[i] = std::move(data[i + 1]);
    data[itemCount - 1].~T();
    itemCount--;
    return true;
  }

  /** Removes the first item equal to the given one; false when there is none. */
  bool remove(const T& item) { return removeAt(index(item)); }

  /** Removes the last item; false when empty. */
  bool removeLast() { return removeAt(itemCount - 1); }

  /** Destroys every item and frees the storage (capacity 0). */
  void removeAll() noexcept {
    for (int i = 0; i < itemCount; i++) data[i].~T();
    itemCount = 0;
    freeStorage();
  }

  /** Index of the first item equal to the given one, or -1. */
  int index(const T& item) const {
    for (int i = 0; i < itemCount; i++)
      if (data[i] == item) return i;
    return -1;
  }

  bool contains(const T& item) const { return index(item) >= 0; }

  /** The item at the index, or a default item (null for pointers) when out of range. */
  T at(int index) const {
    if (index < 0 || index >= itemCount) return T();
    return data[index];
  }

  /** Unchecked access: the index must lie in [0, count()). */
  T& operator[](int index) noexcept { return data[index]; }
  const T& operator[](int index) const noexcept { return data[index]; }

  /** The first or last item, or a default item when empty. */
  T first() const { return at(0); }
  T last() const { return at(itemCount - 1); }

  /** The items as a contiguous array (null when the capacity is 0); lent. */
  T* getItems() noexcept { return data; }
  const T* getItems() const noexcept { return data; }

  T* begin() noexcept { return data; }
  T* end() noexcept { return data + itemCount; }
  const T* begin() const noexcept { return data; }
  const T* end() const noexcept { return data + itemCount; }

 private:
  static constexpr std::align_val_t kAlignment{alignof(T) > 16 ? alignof(T) : 16};

  T* data = nullptr;
  int itemCount = 0;
  int capacity = 0;
  int growthStep = kDefaultGrowthStep;

  void freeStorage() noexcept {
    if (data) ::operator delete(static_cast<void*>(data), kAlignment);
    data = nullptr;
    capacity = 0;
  }

  void copyFrom(const Vector& other) {
    if (other.capacity == 0 || !setCapacity(other.capacity)) return;
    for (int i = 0; i < other.itemCount; i++) ::new (static_cast<void*>(data + i)) T(other.data[i]);
    itemCount = other.itemCount;
  }

  bool isOwnItem(const T* p) const noexcept {
    std::less<const T*> before;
    return data && !before(p, data) && before(p, data + itemCount);
  }

  // Room for at least one more item (see the class comment).
  bool grow() {
    const std::int64_t share = capacity / 2 > growthStep ? capacity / 2 : growthStep;
    const std::int64_t generous = static_cast<std::int64_t>(capacity) + share;
    if (generous <= std::numeric_limits<int>::max() && setCapacity(static_cast<int>(generous))) return true;
    return setCapacity(itemCount + 1);
  }

  template <typename U>
  bool emplaceAt(int index, U&& item) {
    if (index < 0 || index > itemCount) return false;
    if (itemCount + 1 > capacity) {
      if (itemCount == std::numeric_limits<int>::max()) return false;
      if (isOwnItem(std::addressof(item))) {
        // Growing moves our items: keep the value across the move.
        T keep(std::forward<U>(item));
        if (!grow()) return false;
        return placeAt(index, std::move(keep));
      }
      // On failure the caller's item is left untouched, even when passed as an rvalue.
      if (!grow()) return false;
    }
    return placeAt(index, std::forward<U>(item));
  }

  template <typename U>
  bool placeAt(int index, U&& item) {
    if (index == itemCount) {
      ::new (static_cast<void*>(data + itemCount)) T(std::forward<U>(item));
      itemCount++;
      return true;
    }
    T keep(std::forward<U>(item));
    ::new (static_cast<void*>(data + itemCount)) T(std::move(data[itemCount - 1]));
    for (int i = itemCount - 1; i > index; i--) data[i] = std::move(data[i - 1]);
    data[index] = std::move(keep);
    itemCount++;
    return true;
  }
};

}  // namespace Core
