/*
 * Makes a text usable as a framework object that can be compared, hashed and stored. Both equals
 * and compare get the other side's text from textOf, so string boxes and variant boxes are treated
 * alike, and any other object falls back to the base behaviour.
 */
#include "core/boxed/boxedstring.h"

#include "core/attributes/attributes.h"
#include "core/boxed/boxedvariant.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"

DEFINE_CLASS(Boxed::String, Object, "Boxed::String", .persistentName = "String");

namespace Boxed {

// False leaves out untouched and tells the caller to use its own fallback.
bool String::textOf(const Object& other, ::String& out) {
  if (other.canCast(&String::kClassInfo)) {
    out = static_cast<const String&>(other).text_;
    return true;
  }
  if (other.canCast(&Variant::kClassInfo)) {
    out = static_cast<const Variant&>(other).getVariant().asString();
    return true;
  }
  return false;
}

// Not symmetric across classes: a variant box with the same text is equal here, but
// Variant::equals accepts only variant boxes.
bool String::equals(const Object& other) const {
  ::String theirs;
  if (textOf(other, theirs)) return text_.compare(theirs, 0) == 0;
  return this == &other;
}

int32_t String::compare(const Object& other) const {
  ::String theirs;
  if (textOf(other, theirs)) return text_.compare(theirs, 0);
  return Object::compare(other);
}

bool String::toString(::String& out, int32_t) const {
  out = text_;
  return true;
}

int32_t String::hash(int32_t size) const {
  if (size <= 0) return 0;
  // Clearing the top bit keeps the result non-negative: hash 0x80000005 becomes 5, and with size 4
  // the slot is 1.
  return static_cast<int32_t>((text_.hash() & 0x7FFFFFFFu) % static_cast<uint32_t>(size));
}

bool String::load(const Storage& storage) {
  text_ = storage.getAttributes().getString(CString("text"));
  return true;
}

bool String::save(Storage& storage) const { return storage.getAttributes().setString(CString("text"), text_); }

}  // namespace Boxed
