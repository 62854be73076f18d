/*
 * Implements a tagged value that may own one reference to a text or an object. Kind, ownership bit
 * and tag share one type word, so a move copies the record and empties the source, while copying
 * and share() retain before they set kOwned. Setters release the old content through clear()
 * before they write a new type word. The readers switch on the kind and convert without changing
 * the value, and one helper serves both ordering operators.
 */
#include "core/values/variant.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "platform/text/textlibrary.h"

namespace {

// Adds a reference but leaves the type word alone, so the caller must set kOwned itself or the
// reference is never given back. Null pointers are skipped.
void retainValue(const VariantValue& v) {
  if (v.kind() == VariantValue::kString && v.text)
    v.text->retain();
  else if (v.kind() == VariantValue::kObject && v.object)
    v.object->retain();
}

// Puts the shared empty text in place of a null pointer, so callers can compare without a check.
// The result is lent, not retained.
IString* textOf(const VariantValue& v) { return v.text ? v.text : GetEmptyString(); }

}  // namespace

Variant::Variant(const Variant& other) { *this = other; }

Variant::Variant(Variant&& other) noexcept : v_(other.v_) {
  other.v_.type = kEmpty;
  other.v_.intValue = 0;
}

Variant::Variant(const String& text) { setString(text).share(); }

Variant& Variant::operator=(const Variant& other) {
  if (this == &other) return *this;
  VariantValue copy = other.v_;
  // Drops bits 4-7, kOwned among them, and keeps kind and tag; the ownership bit returns only
  // after the retain below.
  copy.type = static_cast<uint16_t>(copy.type & ~0x00F0);
  if (other.v_.owned() && (other.getType() == kString || other.getType() == kObject)) {
    retainValue(copy);
    copy.type |= kOwned;
  }
  // The old content goes last: releasing an object could destroy other along with it, and copy no
  // longer depends on other.
  clear();
  v_ = copy;
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this == &other) return *this;
  clear();
  v_ = other.v_;
  other.v_.type = kEmpty;
  other.v_.intValue = 0;
  return *this;
}

Variant& Variant::operator=(int64_t value) {
  clear();
  // Replaces the whole type word, so an earlier tag falls back to 0; setTag() has to follow the
  // assignment.
  v_.type = kInt;
  v_.intValue = value;
  return *this;
}

Variant& Variant::operator=(double value) {
  clear();
  v_.type = kFloat;
  v_.floatValue = value;
  return *this;
}

Variant& Variant::operator=(const char* text) {
  // Decoded before clear(), so text may point into something this Variant still holds. Null, empty
  // and undecodable text become the shared empty text, retained because kOwned leads to a release.
  IString* s = text && *text ? CreateStringFromCString(TextEncoding::ASCII, text) : nullptr;
  if (!s) s = retainOf(GetEmptyString());
  clear();
  v_.type = kString | kOwned;
  v_.text = s;
  return *this;
}

Variant& Variant::setString(const String& text) {
  IString* s = text.getText();
  if (v_.owned() && getType() == kString && v_.text == s) {
    v_.type = static_cast<uint16_t>(v_.type & ~kOwned);  // keep the object while dropping ownership
    s->release();
  }
  clear();
  v_.type = kString;
  v_.text = s;
  return *this;
}

Variant& Variant::setObject(IUnknown* object) {
  ObjectReference<IUnknown> keep(object);  // object may be what this Variant owns
  clear();
  v_.type = kObject;
  // Stored without kOwned: keep gives its reference back on return, so the caller must hold one
  // for as long as the pointer is used.
  v_.object = object;
  return *this;
}

Variant& Variant::share() {
  if (!v_.owned() && (getType() == kString || getType() == kObject)) {
    retainValue(v_);
    v_.type |= kOwned;
  }
  return *this;
}

void Variant::clear() { VariantValueClear(v_); }

Variant& Variant::fromString(const String& text) {
  clear();
  ParseVariantString(v_, text.data(), text.length());
  return share();
}

void Variant::adoptRaw(VariantValue& raw) {
  VariantValue taken = raw;
  raw.type = kEmpty;
  raw.intValue = 0;
  clear();
  v_ = taken;
}

int32_t Variant::asInt() const {
  switch (getType()) {
    case kInt:
      // Going through uint32_t keeps the low half: 0x100000005 gives 5 and 4294967295 gives -1.
      return static_cast<int32_t>(static_cast<uint32_t>(v_.intValue));
    case kFloat: {
      // Doubles beyond the int32 range saturate (a plain conversion would be
      // undefined behaviour); NaN gives 0.
      double d = std::trunc(v_.floatValue);
      // Only NaN differs from itself. It has to be caught first, because both range checks below
      // are false for it.
      if (!(d == d)) return 0;
      if (d >= 2147483647.0) return INT32_MAX;
      if (d <= -2147483648.0) return INT32_MIN;
      return static_cast<int32_t>(d);
    }
    default:
      return 0;
  }
}

int64_t Variant::asInt64() const {
  switch (getType()) {
    case kInt:
      return v_.intValue;
    case kFloat: {
      double d = std::trunc(v_.floatValue);
      // Out-of-range doubles saturate instead of invoking undefined behaviour.
      if (!(d == d)) return 0;
      // This literal is 2^63 as a double; INT64_MAX itself has no exact double, and the next
      // double below 2^63 fits the cast.
      if (d >= 9.2233720368547758e18) return INT64_MAX;
      if (d <= -9.2233720368547758e18) return INT64_MIN;
      return static_cast<int64_t>(d);
    }
    default:
      return 0;
  }
}

float Variant::asFloat() const { return static_cast<float>(asDouble()); }

double Variant::asDouble() const {
  switch (getType()) {
    case kInt:
      return static_cast<double>(v_.intValue);
    case kFloat:
      return v_.floatValue;
    default:
      return 0;
  }
}

bool Variant::asBool() const {
  switch (getType()) {
    case kInt:
      return v_.intValue != 0;
    case kFloat:
      // -0.9 truncates to zero and reads as false; NaN differs from 0 and reads as true.
      return std::trunc(v_.floatValue) != 0;
    default:
      return false;
  }
}

String Variant::asString() const { return isString() ? String(textOf(v_)) : String(); }

bool Variant::toString(String& out) const {
  out.clear();
  switch (getType()) {
    case kInt:
      out.appendInt64(v_.intValue);
      break;
    case kFloat:
      out.appendFloatValue(v_.floatValue, -1);
      break;
    case kString:
      out = String(textOf(v_));
      break;
    case kObject:
      out.appendCString(TextEncoding::ASCII, "[OBJECT]");
      break;
    default:
      break;
  }
  return true;
}

bool Variant::toCString(CString& out) const {
  char buffer[128];
  switch (getType()) {
    case kInt:
      std::snprintf(buffer, sizeof buffer, "%" PRId64, v_.intValue);
      out = buffer;
      break;
    case kFloat:
      // Fifty significant digits, where toString() writes the shortest form. Sign, point and
      // exponent included, the text stays far below the buffer size.
      std::snprintf(buffer, sizeof buffer, "%.50g", v_.floatValue);
      out = buffer;
      break;
    case kString:
      out = String(textOf(v_));
      break;
    case kObject:
      out = "[OBJECT]";
      break;
    default:
      out = CString();
      break;
  }
  return true;
}

bool Variant::operator==(const Variant& other) const {
  if (getTag() != other.getTag()) return false;
  Kind a = getType(), b = other.getType();
  if (a != b) {
    // Narrowing makes the integer 16777217 equal to the double 16777216.0, as both become the same
    // float.
    if (isNumeric() && other.isNumeric()) return static_cast<float>(asDouble()) == static_cast<float>(other.asDouble());
    return false;
  }
  switch (a) {
    case kFloat:
      return v_.floatValue == other.v_.floatValue;
    case kString:
      return textOf(v_)->compare(*textOf(other.v_), 0) == 0;
    case kObject:
      return v_.object == other.v_.object;
    default:
      return v_.intValue == other.v_.intValue;
  }
}

namespace {

// a > b by the rules of Variant ordering.
bool greater(const Variant& a, const Variant& b) {
  const VariantValue& x = a.raw();
  const VariantValue& y = b.raw();
  if (a.getType() == b.getType()) {
    switch (a.getType()) {
      case Variant::kFloat:
        return x.floatValue > y.floatValue;
      case Variant::kString:
        // Relies on compare() answering exactly 1 for greater, not just some positive number.
        return textOf(x)->compare(*textOf(y), 0) == 1;
      case Variant::kObject:
        return reinterpret_cast<uintptr_t>(x.object) > reinterpret_cast<uintptr_t>(y.object);
      default:
        return x.intValue > y.intValue;
    }
  }
  // Mixed numbers compare as doubles here, not as floats. Against an empty value, a text or an
  // object, the float is measured against 0.
  if (a.isFloat()) return b.isInt() ? x.floatValue > static_cast<double>(y.intValue) : x.floatValue > 0;
  if (b.isFloat()) return a.isInt() ? static_cast<double>(x.intValue) > y.floatValue : 0 > y.floatValue;
  // The side that is not a text counts as empty text, so the integer 5 is not greater than any
  // text.
  if (a.isString() || b.isString()) {
    IString* tx = a.isString() ? textOf(x) : GetEmptyString();
    IString* ty = b.isString() ? textOf(y) : GetEmptyString();
    return tx->compare(*ty, 0) == 1;
  }
  // An empty Variant counts as 0 here: 3 is greater than it, and it is greater than -1.
  return x.intValue > y.intValue;
}

}  // namespace

bool Variant::operator>(const Variant& other) const { return greater(*this, other); }
bool Variant::operator<(const Variant& other) const { return greater(other, *this); }

// The sign picks the direction: -2.5 becomes ceil(-3.0) = -3, where floor(x + 0.5) would give -2.
float roundFloat(float x) { return x < 0 ? std::ceil(x - 0.5f) : std::floor(x + 0.5f); }
