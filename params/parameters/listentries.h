#pragma once

#include <cstdint>
#include <vector>

#include "core/containers/objectarray.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"

class String;

/// The entries of a list parameter (texts, values, titled values), owned.
///
/// A list is either a list parameter's own, changed in place, or frozen:
/// one of the lists that shared() hands to every parameter with the same
/// texts (every mirrored speaker of a model has the same lists). A frozen
/// list is never changed; its holder takes a copy of its own before a
/// change (ListParam does).
///
/// shared() keeps at most kMaxShared lists of at most kMaxSharedEntries
/// entries (lists come from devices too); past that it hands out an own,
/// unshared list. GUI thread only.
class ListEntries : public Object {
  DECLARE_CLASS(ListEntries, Object)
 public:
  static constexpr int32_t kEntryGrowthStep = 10;
  static constexpr size_t kMaxShared = 1024;
  static constexpr size_t kMaxSharedEntries = 512;

  /// Empty, not frozen.
  ListEntries();
  /// A copy of every entry of other, in order (a titled value keeps its
  /// title); not frozen. When memory runs short the copy holds fewer.
  ListEntries(const ListEntries& other);

  /// The entries (lent), to read.
  const ObjectArray& getArray() const { return entries_; }
  /// The entries (lent) to change, or null for a frozen list: it is shared
  /// by every parameter that holds it and never changes.
  ObjectArray* getEditableArray() { return frozen_ ? nullptr : &entries_; }
  bool isFrozen() const { return frozen_; }

  /// True when the entries are exactly texts, in order, each a text entry.
  bool hasTexts(const std::vector<String>& texts) const;

  /// The frozen list of texts (a reference of the caller's), the same one
  /// for equal texts while the table has room; null when memory runs out.
  static ObjectReference<ListEntries> shared(const std::vector<String>& texts);

 private:
  ObjectArray entries_{kEntryGrowthStep};
  bool frozen_ = false;
};
