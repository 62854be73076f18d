#pragma once
// The reference-counted base of the framework's formatters. By itself it
// prints and scans nothing: "System.PortableDateTime" and "System.TimeAgo"
// are plain ValueFormatters.

#include "core/formatters/iformatter.h"
#include "core/object/unknown.h"

class ValueFormatter : public Unknown, public IFormatter {
 public:
  /// name: lent, must outlive the formatter (the factory record's constant
  /// name); null counts as empty. Count 1: the creator holds the reference.
  explicit ValueFormatter(const char* name) : name_(name ? name : "") {}

  /// IFormatter (retained) and IUnknown; else kNoInterface and null.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// 0.
  int32_t getFlags() const override { return 0; }
  /// False; text untouched.
  bool print(String& text, const Variant& value) const override;
  /// False; value untouched.
  bool scan(Variant& value, const String& text) const override;
  const char* getName() const override { return name_; }

  /// The formatter's IFormatter pointer (lent), for handing it out.
  IFormatter* asFormatter() { return static_cast<IFormatter*>(this); }

 protected:
  /// The value as a double: a double as is, an integer converted, else 0.
  static double toDouble(const Variant& value);
  /// The finite number at the start of text (white space before it skipped,
  /// a decimal comma read as a point, anything after it ignored, only the
  /// first 127 characters looked at). False, number unchanged, when the text
  /// does not begin with a number. Unlike the whole-text reading of the
  /// text library's conversions this accepts a unit after the number
  /// ("2 KB", "50%"), which is what the formatters print.
  static bool readLeadingNumber(const String& text, double& number);

 private:
  const char* name_;
};
