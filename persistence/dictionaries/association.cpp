/*
 * Keeps a pair of texts as two attributes of a storage's list. load reads into fresh locals, so an
 * attribute missing there empties the member instead of leaving its old text.
 */
#include "persistence/dictionaries/association.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"

DEFINE_CLASS(Association, Object, "Association");

bool Association::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  String key, value;
  list.getString("key", key);
  list.getString("value", value);
  key_ = key;
  value_ = value;
  return true;
}

bool Association::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setAttribute("key", Variant(key_), 0);
  list.setAttribute("value", Variant(value_), 0);
  return true;
}
