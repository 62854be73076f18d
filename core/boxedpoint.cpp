/*
 * Lets the framework compare a point and lets scripts read and write its coordinates. The
 * properties "x" and "y" work directly on point_, and the script method "equals" unwraps its
 * argument and then relies on the C++ equals, so both give the same answer.
 */
#include "core/boxedpoint.h"

#include "core/cstring.h"
#include "core/variant.h"
#include "platform/system/isubject.h"

namespace {

const MethodRow kMethods[] = {
    {"equals", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// constinit makes the compiler build the record, so it is ready before any dynamic initializer
// runs.
constinit ClassInfo Boxed::Point::kClassInfo{ClassInfo::Record{.parent = &Object::kClassInfo,
                                                               .name = "Boxed::Point",
                                                               .factory = ClassInfo::factoryOf<Boxed::Point>(),
                                                               .persistentName = "Point",
                                                               .methods = kMethods}};

namespace Boxed {

// Subclasses of the point box also compare by coordinates; an object of another class is never
// equal.
bool Point::equals(const Object& other) const {
  if (other.canCast(&kClassInfo)) return static_cast<const Point&>(other).point_ == point_;
  return this == &other;
}

// An unknown name returns false and leaves value as it was.
bool Point::getProperty(::Variant& value, const CString& name) const {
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
  // Rejected before result is written, so the caller still has its old value; an object of a
  // foreign kind is instead answered with 0.
  if (!arg.isObject()) return false;
  Object* other = unknownCast<Object>(arg.asObject());
  result = static_cast<int64_t>(other && equals(*other) ? 1 : 0);
  return true;
}

// PENDING-STORAGE: the attribute forms come with the storage base.
bool Point::load(const Storage& storage) { return Object::load(storage); }
bool Point::save(Storage& storage) const { return Object::save(storage); }

}  // namespace Boxed
