/*
 * Carries a point as an object whose two coordinates scripts read, set and compare, and which is
 * stored as "x" and "y". invokeMethod unwraps its argument and then relies on the same equals()
 * that C++ callers use. Names other than the known ones leave both the point and the result
 * untouched.
 */
#include "core/boxed/boxedpoint.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"

namespace {

const MethodRow kMethods[] = {
    {"equals", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

DEFINE_CLASS(Boxed::Point, Object, "Boxed::Point", .persistentName = "Point", .methods = kMethods);

namespace Boxed {

bool Point::equals(const Object& other) const {
  if (other.canCast(&kClassInfo)) return static_cast<const Point&>(other).point_ == point_;
  return this == &other;
}

bool Point::getProperty(::Variant& value, const CString& name) {
  if (name == "x")
    value = static_cast<int64_t>(point_.x);
  else if (name == "y")
    value = static_cast<int64_t>(point_.y);
  else
    return false;
  return true;
}

bool Point::setProperty(const CString& name, const ::Variant& value) {
  if (name == "x")
    point_.x = value.asInt();
  else if (name == "y")
    point_.y = value.asInt();
  else
    return false;
  return true;
}

bool Point::invokeMethod(::Variant& result, IMessage& message) {
  if (!(message.getID() == "equals")) return false;
  const ::Variant& arg = message.getArg(0);
  // An argument that is no object leaves the call unhandled, with result untouched.
  if (!arg.isObject()) return false;
  // An object of another kind is still handled: the cast gives null or equals() falls back to
  // identity, and the answer is 0.
  Object* other = unknownCast<Object>(arg.asObject());
  result = static_cast<int64_t>(other && equals(*other) ? 1 : 0);
  return true;
}

bool Point::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  // The stored 64-bit number is cut to its low 32 bits: 4294967301, which is 2^32 + 5, loads as 5.
  point_.x = static_cast<int32_t>(list.getInt64(CString("x")));
  point_.y = static_cast<int32_t>(list.getInt64(CString("y")));
  return true;
}

bool Point::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setInt(CString("x"), point_.x);
  list.setInt(CString("y"), point_.y);
  return true;
}

}  // namespace Boxed
