#pragma once
// The container and iterator interfaces through which callers that do not know
// a container's class walk its elements.

#include "platform/text/iunknown.h"

class IIterator;

/// A walkable collection of objects.
class IContainer : public IUnknown {
 public:
  static constexpr UID iid{0x703469C0, 0x5C71, 0x4488, 0x9C, 0x9F, 0x93, 0xDB, 0x43, 0x5E, 0x72, 0xE8};
  /// A new iterator at the first element (count 1: the caller releases it), or
  /// null when none could be made. The iterator borrows the container's
  /// storage and must not outlive it.
  [[nodiscard]] virtual IIterator* newIterator() = 0;

 protected:
  ~IContainer() = default;
};

/// A position in a container.
class IIterator : public IUnknown {
 public:
  static constexpr UID iid{0xCEC32585, 0x7E3F, 0x44A2, 0xBD, 0x59, 0xD1, 0xD8, 0xCC, 0xB2, 0x58, 0x7D};
  /// True when no element is left.
  virtual bool done() const = 0;
  /// The current element, then moves on; null past the end. Lent: the
  /// container keeps the element (framework objects answer their IObject).
  virtual IUnknown* nextObject() = 0;

 protected:
  ~IIterator() = default;
};
