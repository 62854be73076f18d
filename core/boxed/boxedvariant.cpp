/*
 * Carries any Variant as a framework object, looking through to a wrapped framework object where
 * that gives a better answer. equals and toString ask the wrapped object first and fall back to
 * the Variant itself, while compare uses only the Variant operators. load and save pass the value
 * through the attribute "value".
 */
#include "core/boxed/boxedvariant.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/text/string.h"

DEFINE_CLASS(Boxed::Variant, Object, "Boxed::Variant", .persistentName = "Variant");

namespace Boxed {

namespace {

// The framework objects behind two object values, or false when either is
// not one.
bool nativeObjects(const ::Variant& a, const ::Variant& b, Object*& first, Object*& second) {
  // Checked before asObject is used; first and second count only when the answer is true.
  if (!a.isObject() || !b.isObject()) return false;
  first = unknownCast<Object>(a.asObject());
  second = unknownCast<Object>(b.asObject());
  return first && second;
}

}  // namespace

tresult Variant::queryInterface(const ::UID& iid, void** out) {
  return provideInterface<IBoxedVariant>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool Variant::equals(const Object& other) const {
  if (!other.canCast(&kClassInfo)) return this == &other;
  const ::Variant& theirs = static_cast<const Variant&>(other).value_;
  Object* first = nullptr;
  Object* second = nullptr;
  // Two boxes around different string boxes with the same text are therefore equal, although the
  // objects differ.
  if (nativeObjects(value_, theirs, first, second)) return first->equals(*second);
  return value_ == theirs;
}

int32_t Variant::compare(const Object& other) const {
  if (!other.canCast(&kClassInfo)) return Object::compare(other);
  const ::Variant& theirs = static_cast<const Variant&>(other).value_;
  if (value_ == theirs) return 0;
  // -1 covers everything that is neither equal nor greater, including values with no natural
  // order.
  return value_ > theirs ? 1 : -1;
}

bool Variant::toString(::String& out, int32_t flags) const {
  if (value_.isObject())
    if (Object* object = unknownCast<Object>(value_.asObject())) return object->toString(out, flags);
  return value_.toString(out);
}

// Replaces only the displayed text; equals and compare still work on value_, so two boxes with
// different titles can be equal.
bool VariantWithTitle::toString(::String& out, int32_t) const {
  out = title_;
  return true;
}

bool Variant::load(const Storage& storage) {
  ::Variant stored;
  // Read into a local first, so a missing attribute leaves value_ alone and still counts as
  // success.
  if (!storage.getAttributes().getAttribute(stored, CString("value"))) return true;
  value_ = stored;
  value_.share();  // the box keeps its value alive after the list is gone
  return true;
}

bool Variant::save(Storage& storage) const {
  return storage.getAttributes().setAttribute(CString("value"), value_, IAttributeList::kShare);
}

}  // namespace Boxed
