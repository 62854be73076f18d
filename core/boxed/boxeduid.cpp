/*
 * Carries a unique id as a framework object, comparing it by value and storing it as text. Scripts
 * reach it through invokeMethod, which accepts either another object or a UID text and sends both
 * through equals. load and save use the same text form under the key "uid", so what one writes the
 * other can parse.
 */
#include "core/boxed/boxeduid.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"
#include "platform/system/systemlibrary.h"

namespace {

const MethodRow kMethods[] = {
    {"equals", "object_or_string", "bool"},
    {nullptr, nullptr, nullptr},
};

}  // namespace

DEFINE_CLASS(Boxed::UID, Object, "Boxed::UID", .persistentName = "UID", .methods = kMethods);

namespace Boxed {

tresult UID::queryInterface(const ::UID& iid, void** out) {
  // The box's own interface is tried first; everything else is left to Object.
  return provideInterface<IBoxedUID>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool UID::equals(const Object& other) const {
  if (other.canCast(&kClassInfo)) return static_cast<const UID&>(other).value_ == value_;
  return this == &other;
}

bool UID::toString(::String& out, int32_t) const {
  value_.toString(out);
  return true;
}

int32_t UID::hash(int32_t size) const {
  if (size <= 0) return 0;
  // Hashes the same bytes that equals compares, so equal ids share a slot. With the top bit
  // cleared, 0x80000007 becomes 7, and size 5 gives slot 2.
  uint32_t h = Hash(&value_, sizeof value_, 0) & 0x7FFFFFFFu;
  return static_cast<int32_t>(h % static_cast<uint32_t>(size));
}

bool UID::invokeMethod(::Variant& result, IMessage& message) {
  if (!(message.getID() == "equals")) return false;
  const ::Variant& arg = message.getArg(0);
  if (arg.isObject()) {
    Object* other = unknownCast<Object>(arg.asObject());
    result = static_cast<int32_t>(other && equals(*other) ? 1 : 0);
    return true;
  }
  if (arg.isString()) {
    // A temporary box lets the text go through the same equals as an object. Malformed text still
    // counts as handled, with result 0.
    UID parsed;
    bool same = parsed.value_.fromString(arg.asString()) && equals(parsed);
    result = static_cast<int32_t>(same ? 1 : 0);
    return true;
  }
  return false;
}

bool UID::load(const Storage& storage) {
  ::String text;
  // Returns before value_ is touched, so a missing attribute keeps the current id.
  if (!storage.getAttributes().getString(CString("uid"), text)) return false;
  return value_.fromString(text);
}

bool UID::save(Storage& storage) const {
  ::String text;
  value_.toString(text);
  storage.getAttributes().setString(CString("uid"), text);
  return true;
}

}  // namespace Boxed
