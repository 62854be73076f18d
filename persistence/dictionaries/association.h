#pragma once
// A key and value pair of texts: the form in which string dictionaries are
// stored in attribute lists and archives.

#include "core/object/object.h"
#include "core/text/string.h"

class Association : public Object {
  DECLARE_CLASS(Association, Object)
 public:
  /// Empty key and value.
  Association() = default;
  Association(const String& key, const String& value) : key_(key), value_(value) {}
  Association(const Association& other) = default;

  const String& getKey() const { return key_; }
  const String& getValue() const { return value_; }

  /// Attributes "key" and "value" (texts; empty when missing); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Writes "key" and "value"; true.
  [[nodiscard]] bool save(Storage& storage) const override;

 private:
  String key_;
  String value_;
};
