#pragma once
// The tagged value carried by messages, attribute lists, scripting properties
// and archives: empty, a 64-bit integer (also booleans), a double, a text or
// an object. A text or object is either borrowed or owned (one reference,
// released when the Variant changes or dies).
//
// Layout (16 bytes): the type word, then the value at offset 8. Type word:
// bits 0-3 the kind, bit 4 (kOwned) ownership, bits 8-15 a caller's tag that
// only equality looks at.

#include <cstdint>

#include "core/text/string.h"
#include "platform/text/iunknown.h"
#include "platform/text/variantvalue.h"

class CString;

class Variant {
 public:
  enum Kind : uint16_t {
    kEmpty = VariantValue::kEmpty,
    kInt = VariantValue::kInt,
    kFloat = VariantValue::kFloat,
    kString = VariantValue::kString,
    kObject = VariantValue::kObject,
  };
  static constexpr uint16_t kOwned = VariantValue::kOwned;

  Variant() = default;
  /// Copies the type word without bits 4-7; an owned text or object is
  /// retained and stays owned, a borrowed one stays borrowed.
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant(int32_t value) { *this = value; }                         // NOLINT
  Variant(int64_t value) { *this = value; }                         // NOLINT
  Variant(uint32_t value) { *this = static_cast<int64_t>(value); }  // NOLINT
  Variant(bool value) { *this = value; }                            // NOLINT
  Variant(double value) { *this = value; }                          // NOLINT
  Variant(float value) { *this = value; }                           // NOLINT
  /// Owned text from 8-bit "ASCI" text; null gives an owned empty text.
  Variant(const char* text) { *this = text; }  // NOLINT
  /// Owned text sharing text's object (unlike setString, which borrows).
  explicit Variant(const String& text);
  ~Variant() { clear(); }

  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  Variant& operator=(int64_t value);
  Variant& operator=(int32_t value) { return *this = static_cast<int64_t>(value); }
  Variant& operator=(uint32_t value) { return *this = static_cast<int64_t>(value); }
  Variant& operator=(bool value) { return *this = static_cast<int64_t>(value ? 1 : 0); }
  Variant& operator=(double value);
  Variant& operator=(float value) { return *this = static_cast<double>(value); }
  Variant& operator=(const char* text);

  /// Text kind, borrowing text's object: text must outlive this Variant or
  /// share() must be called.
  Variant& setString(const String& text);
  /// Object kind, borrowing object (usually its IObject; null allowed).
  Variant& setObject(IUnknown* object);
  /// Makes a borrowed text or object owned (retains it). No effect otherwise.
  Variant& share();
  /// Releases what is owned; empty with value 0.
  void clear();
  /// Clears, parses text with ParseVariantString (integer, double or text),
  /// then shares.
  Variant& fromString(const String& text);

  Kind getType() const { return static_cast<Kind>(v_.type & VariantValue::kKindMask); }
  uint16_t getTypeWord() const { return v_.type; }
  bool isOwned() const { return v_.owned(); }
  uint8_t getTag() const { return static_cast<uint8_t>(v_.type >> 8); }
  void setTag(uint8_t tag) { v_.type = static_cast<uint16_t>((v_.type & 0x00FF) | (tag << 8)); }
  bool isEmpty() const { return getType() == kEmpty; }
  bool isInt() const { return getType() == kInt; }
  bool isFloat() const { return getType() == kFloat; }
  bool isNumeric() const { return isInt() || isFloat(); }
  bool isString() const { return getType() == kString; }
  bool isObject() const { return getType() == kObject; }

  /// kInt: the low 32 bits; kFloat: truncated toward zero (saturated to the
  /// int32 range, NaN 0); else 0.
  int32_t asInt() const;
  /// kInt: the value; kFloat: truncated toward zero (saturated, NaN 0); else 0.
  int64_t asInt64() const;
  /// kFloat: narrowed; kInt: converted; else 0.
  float asFloat() const;
  /// kFloat: the value; kInt: converted; else 0.
  double asDouble() const;
  /// kInt: non-zero; kFloat: truncated first, then non-zero (0.5 is false).
  bool asBool() const;
  /// kString: the text (shared); else the empty String.
  String asString() const;
  /// kObject: the object pointer, lent; else null.
  IUnknown* asObject() const { return isObject() ? v_.object : nullptr; }

  /// out becomes the text form: decimal integer, shortest double, the text
  /// itself, "[OBJECT]", or empty. Always true.
  bool toString(String& out) const;
  /// 8-bit text form: "%" PRId64, "%.50g", "ASCI" text, "[OBJECT]" or empty.
  /// Always true.
  bool toCString(CString& out) const;

  /// Equality: tags must match; numbers of different kinds compare as
  /// single-precision floats; texts case-sensitively; objects by pointer.
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }
  bool operator>(const Variant& other) const;
  bool operator<(const Variant& other) const;

  /// The raw layout, lent (for the text library).
  const VariantValue& raw() const { return v_; }
  /// Takes over raw's value (and what it owns); raw becomes empty.
  void adoptRaw(VariantValue& raw);

 private:
  VariantValue v_;
};

static_assert(sizeof(Variant) == 16, "a Variant is 16 bytes");

/// Rounds half away from zero.
float roundFloat(float x);
