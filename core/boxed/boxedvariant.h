#pragma once
// A Variant carried as a framework object: list parameters keep entries as
// boxes, and a message sender passes a box whose value the receiver fills in
// through IBoxedVariant.

#include "core/boxed/iboxedvariant.h"
#include "core/object/object.h"
#include "core/values/variant.h"

namespace Boxed {

class Variant : public Object, public IBoxedVariant {
  DECLARE_CLASS(Variant, Object)

 public:
  /// The integer 0.
  Variant() : value_(static_cast<int64_t>(0)) {}
  /// Copies value: an owned text or object is retained and stays owned, a
  /// borrowed one stays borrowed.
  explicit Variant(const ::Variant& value) : value_(value) {}
  Variant(const Variant& other) : Object(other), IBoxedVariant(), value_(other.value_) {}

  /// IBoxedVariant (retained) first, then as Object.
  tresult queryInterface(const ::UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IBoxedVariant
  void setValue(const ::Variant& value) override { value_ = value; }
  void getValue(::Variant& out) const override { out = value_; }
  const ::Variant& getVariant() const { return value_; }

  /// Another variant box (or subclass): when both hold objects that are
  /// framework objects, the first object's equals with the second; otherwise
  /// Variant equality. Any other object: identity.
  bool equals(const Object& other) const override;
  /// Another variant box: 0 when equal, 1 when this value is greater, else
  /// -1. Any other object: address order.
  int32_t compare(const Object& other) const override;
  /// The value from attribute "value"; a missing attribute leaves the value
  /// as it is (what older files hold). True.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// The value as attribute "value" (an object value is shared with the
  /// list). False when the list refuses it.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// An object value that is a framework object: its toString; otherwise
  /// the Variant's text form (true).
  bool toString(::String& out, int32_t flags = 0) const override;

 protected:
  ::Variant value_;
};

/// A variant box with a title for lists that show one thing and mean
/// another. It has no class record of its own: it reports itself as a
/// Boxed::Variant, and its clone is a plain Boxed::Variant with the same
/// value and no title.
class VariantWithTitle : public Variant {
 public:
  /// The title's text is shared.
  VariantWithTitle(const ::Variant& value, const ::String& title) : Variant(value), title_(title) {}

  /// The title; true.
  bool toString(::String& out, int32_t flags = 0) const override;
  const ::String& getTitle() const { return title_; }

 private:
  ::String title_;
};

}  // namespace Boxed
