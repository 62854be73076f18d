#pragma once
// A list of bare interface pointers, each held with one reference.

#include "core/containers/icontainer.h"

class IInterfaceList : public IContainer {
 public:
  static constexpr UID iid{0x462F2BF1, 0x256F, 0x402F, 0xA5, 0x75, 0xF6, 0x2C, 0x55, 0x61, 0x5F, 0x71};

  // newIterator (from IContainer): a new iterator at the head (count 1).
  virtual bool isEmpty() const = 0;
  /// The first / last element (lent), null when empty.
  virtual IUnknown* getFirst() const = 0;
  virtual IUnknown* getLast() const = 0;
  /// True when an element is the same object as x (both asked for IUnknown).
  virtual bool contains(IUnknown* x) const = 0;
  /// Appends x; with retain the list adds its own reference, otherwise it
  /// takes over the caller's. False (nothing kept, the caller's reference
  /// untouched) for null or when no node could be allocated.
  [[nodiscard]] virtual bool append(IUnknown* x, bool retain) = 0;
  /// Removes the first node holding exactly x, without releasing it (the
  /// reference goes to the caller); false when absent.
  virtual bool remove(IUnknown* x) = 0;
  /// Releases every element and frees the nodes.
  virtual void removeAll() = 0;

 protected:
  ~IInterfaceList() = default;
};
