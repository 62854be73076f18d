#pragma once
// A formatter carried as a framework object, so scripts and messages can
// print and scan values with it.

#include "core/formatters/iformatter.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"

namespace Boxed {

class Formatter : public Object, public IFormatter {
  DECLARE_CLASS(Formatter, Object)

 public:
  /// A box holding no formatter (what the class record's factory makes).
  Formatter() = default;
  /// Holds formatter (retained; null for none).
  explicit Formatter(IFormatter* formatter);
  /// Shares the other box's formatter (retained).
  Formatter(const Formatter& other);
  Formatter& operator=(const Formatter&) = delete;

  /// IFormatter (retained) first, then as Object.
  tresult queryInterface(const ::UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// The held formatter (lent), or null.
  IFormatter* getFormatter() const { return formatter_.get(); }

  // IFormatter, forwarded to the held formatter. Without one: getFlags 0,
  // print and scan false (their output untouched), getName "".
  int32_t getFlags() const override;
  bool print(::String& text, const ::Variant& value) const override;
  bool scan(::Variant& value, const ::String& text) const override;
  const char* getName() const override;

  /// "print" (argument 0: a value; result: the text, an owned string) and
  /// "scan" (argument 0: a text, empty when it is none; result: the value
  /// read, owned). The formatter's own answer is not looked at. Without a
  /// formatter, and for any other method, not handled (false, result
  /// untouched).
  bool invokeMethod(::Variant& result, IMessage& message) override;

 private:
  ObjectReference<IFormatter> formatter_;
};

}  // namespace Boxed
