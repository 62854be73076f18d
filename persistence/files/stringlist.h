#pragma once
// An ordered list of texts that can be stored in any archive: the name
// patterns of the file filters.
//
// Archive form: the texts as an unnamed queue of Boxed::String objects (each
// with its text under "text"). Loading appends to what the list holds and
// skips objects of other classes.

#include <cstdint>

#include "core/containers/objectlist.h"
#include "core/object/object.h"
#include "core/text/string.h"

class StringList : public Object {
  DECLARE_CLASS(StringList, Object)
 public:
  /// An empty list that owns its elements.
  StringList();
  /// Clones of every element, owned.
  StringList(const StringList& other);

  /// The Boxed::String elements (lent).
  const ObjectList& getItems() const { return items_; }
  /// Appends text.
  void addString(const String& text);
  int32_t count() const { return items_.count(); }
  /// The text at index; the empty String when there is none.
  String getStringAt(int32_t index) const;

  [[nodiscard]] bool save(Storage& storage) const override;
  [[nodiscard]] bool load(const Storage& storage) override;

 private:
  ObjectList items_;
};
