#pragma once

#include <cstdint>

#include "core/containers/iterator.h"
#include "core/object/objectreference.h"

class NetworkItemCollection;

/// Walks the items of a network list in list order and yields each
/// NetworkItem's ServerDescription (lent: no reference is added); children
/// that are not network items are passed over. next and previous answer the
/// current description and then move on.
///
/// Holds one reference to the collection; the list may change while it
/// walks (positions are indexes). GUI thread only.
class ServerDescriptionIterator : public Iterator {
  DECLARE_CLASS(ServerDescriptionIterator, Iterator)
 public:
  /// An iterator over nothing (the class factory).
  ServerDescriptionIterator() = default;
  /// At the first item of collection (retained; may be null).
  explicit ServerDescriptionIterator(NetworkItemCollection* collection);
  ServerDescriptionIterator(const ServerDescriptionIterator& other) = default;

  bool done() const override;
  void first() override;
  void last() override;
  Object* next() override;
  Object* previous() override;

 private:
  /// The description at index (lent), or null when it is no network item.
  Object* at(int32_t index) const;
  int32_t count() const;
  /// From index in direction step, the first index of a network item (or a
  /// position outside the list).
  int32_t seek(int32_t index, int32_t step) const;

  ObjectReference<NetworkItemCollection> collection_;
  int32_t position_ = 0;
};
