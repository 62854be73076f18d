#pragma once
// A date and time carried as a framework object; scripts read and write its
// fields and compare dates by "toSeconds".

#include "core/boxed/iboxeddatetime.h"
#include "core/object/object.h"

namespace Boxed {

class DateTime : public Object, public IBoxedDateTime {
  DECLARE_CLASS(DateTime, Object)

 public:
  /// 1900/01/01 00:00:00.000.
  DateTime() : value_{1900, 1, 1, 0, 0, 0, 0} {}
  explicit DateTime(const ::DateTime& value) : value_(value) {}
  DateTime(const DateTime& other) = default;

  /// IBoxedDateTime (retained) first, then as Object.
  tresult queryInterface(const ::UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IBoxedDateTime
  void setValue(const ::DateTime& value) override { value_ = value; }
  void getValue(::DateTime& out) const override { out = value_; }
  const ::DateTime& getDateTime() const { return value_; }

  /// The second count of a date: every month counts 31 days and every year
  /// 372 ((year x 12 + month - 13) x 31 + day days, 0001/01/01 being day 1),
  /// times 86400, plus the time of day in seconds. Milliseconds take no
  /// part. The day count and the time of day wrap as 32-bit integers.
  static int64_t secondCount(const ::DateTime& value);

  /// Another date-time box with the same second count; else identity.
  bool equals(const Object& other) const override;
  /// Another date-time box: by second count (-1, 0, 1); else address order.
  int32_t compare(const Object& other) const override;
  /// The portable text of attribute "time". A missing or empty attribute
  /// gives all fields 0 and true; a text that does not parse gives false,
  /// with the fields it did read and the rest 0.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// The portable text as attribute "time"; true.
  [[nodiscard]] bool save(Storage& storage) const override;

  /// Properties "year", "month", "day", "hour", "minute", "second", "ms": read
  /// as integers; written from any Variant (Variant::asInt), without range
  /// checks.
  bool getProperty(::Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const ::Variant& value) override;
  /// "toSeconds": the second count as a 64-bit integer.
  bool invokeMethod(::Variant& result, IMessage& message) override;

 private:
  ::DateTime value_;

  int32_t* field(const CString& name);
};

}  // namespace Boxed
