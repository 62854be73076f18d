#pragma once
// An attribute list that saves itself as a queue of {"id", "value"} records
// under the empty name, so names of any form survive an archive; names are
// kept as given (makeValidName changes nothing).

#include "core/attributes/attributes.h"

class PersistentAttributes : public Attributes {
  DECLARE_CLASS(PersistentAttributes, Attributes)
 public:
  PersistentAttributes() = default;
  PersistentAttributes(const PersistentAttributes& other) = default;

  void makeValidName(CString& name) const override;
  /// Queues every attribute itself (shared) under the empty name of the
  /// storage's list.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Empties this list, then sets every Attribute queued under the empty
  /// name of the storage's list (consuming that queue); a later entry of the
  /// same name replaces an earlier one in place.
  [[nodiscard]] bool load(const Storage& storage) override;
};
