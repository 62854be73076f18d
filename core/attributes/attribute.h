#pragma once
// One named value of an attribute list.
//
// The name shares the caller's text buffer when the caller's CString has one
// (a name made with CString::constant is then shared process-wide), else the
// attribute holds a copy. Names are never entered in a process-wide table
// here: names from files and device messages die with their attributes. A text value is always owned; an object
// value is owned or only pointed at according to the flags it was set with
// (see IAttributeList). The attribute releases an owned value when it dies.

#include <cstdint>

#include "core/attributes/iattribute.h"
#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"

class Attribute : public Object, public IAttribute {
  DECLARE_CLASS(Attribute, Object)
 public:
  /// An attribute with the empty name (the class factory).
  Attribute() = default;
  /// An attribute named name (a copy; null counts as empty), empty value.
  explicit Attribute(const char* name);
  /// An attribute named name (sharing its buffer, see above), empty value.
  explicit Attribute(const CString& name);
  /// The same, with the name's hash already known (hashName of name).
  Attribute(const CString& name, uint32_t nameHash) : name_(name), nameHash_(nameHash) {}
  /// Same name; the value copied with kClone when the source owns it (owned
  /// objects are cloned, deeply for lists and queues), as given otherwise.
  Attribute(const Attribute& other);
  ~Attribute() override = default;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IAttribute
  const CString& getName() const override { return name_; }
  const Variant& getValue() const override { return value_; }

  /// A hash of the name's bytes (for quick mismatches in lookups).
  uint32_t getNameHash() const { return nameHash_; }
  /// The hash getNameHash() gives for text (null counts as empty).
  static uint32_t hashName(const char* text);

  /// Assigns value (releasing an owned old value), then applies flags (see
  /// IAttributeList); a text value is made owned.
  void setValue(const Variant& value, int32_t flags);

  /// Writes "id" (the name) and "value" (the value, flags 0).
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Reads the name from "id" (held by the attribute itself) and the value
  /// from "value", shared.
  [[nodiscard]] bool load(const Storage& storage) override;

 private:
  CString name_;
  uint32_t nameHash_ = hashName(nullptr);
  Variant value_;
};
