#pragma once
// A UID carried as a framework object: the unique id of a component is
// stored as a nested "UID" object, and scripts compare ids with "equals".

#include "core/boxed/iboxeduid.h"
#include "core/object/object.h"

namespace Boxed {

class UID : public Object, public IBoxedUID {
  DECLARE_CLASS(UID, Object)

 public:
  /// The null UID (all 16 bytes 0).
  UID() = default;
  explicit UID(const ::UID& value) : value_(value) {}
  UID(const UID& other) = default;

  /// IBoxedUID (retained) first, then as Object.
  tresult queryInterface(const ::UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IBoxedUID
  void setValue(const ::UID& value) override { value_ = value; }
  void getValue(::UID& out) const override { out = value_; }
  const ::UID& getUID() const { return value_; }

  /// True for another UID box (or subclass) with the same 16 bytes; else
  /// identity.
  bool equals(const Object& other) const override;
  /// Reads the text form from attribute "uid"; false (the UID unchanged)
  /// when it is missing or malformed.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Writes the text form as attribute "uid"; true.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; true.
  bool toString(::String& out, int32_t flags = 0) const override;
  /// The system hash of the 16 bytes (seed 0) without its sign bit, modulo
  /// size; 0 when size <= 0.
  int32_t hash(int32_t size) const override;

  /// "equals" with an object (result 1 when this box equals it, else 0) or
  /// with a UID text (1 when it parses and is the same UID, else 0); the
  /// result is a 32-bit integer. Any other argument, and any other method,
  /// is not handled (false, result untouched).
  bool invokeMethod(::Variant& result, IMessage& message) override;

 private:
  ::UID value_;
};

}  // namespace Boxed
