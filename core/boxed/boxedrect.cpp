/*
 * Lets the framework compare, script and store a rectangle through named edges. Property reads and
 * writes both pass through edge(), which maps a name to a field, while load and save use the same
 * four names as attribute keys. Script calls arrive in invokeMethod, which turns object arguments
 * into framework objects before using them. All paths share the single rect_ member, so a change
 * made by one is seen by the next.
 */
#include "core/boxed/boxedrect.h"

#include "core/attributes/attributes.h"
#include "core/boxed/boxedpoint.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"

namespace {

// The names match the ids tested in invokeMethod; the row of nulls ends the table.
const MethodRow kMethods[] = {
    {"equals", nullptr, nullptr},
    {"pointInside", nullptr, nullptr},
    {"clone", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

DEFINE_CLASS(Boxed::Rect, Object, "Boxed::Rect", .persistentName = "Rect", .methods = kMethods);

namespace Boxed {

bool Rect::equals(const Object& other) const {
  if (other.canCast(&kClassInfo)) return static_cast<const Rect&>(other).rect_ == rect_;
  // Reached only for an object that is no rect box, so the answer is false: this box itself would
  // have passed the cast.
  return this == &other;
}

// The pointer leads into rect_, so writing through it changes this box. Null means an unknown
// name, which both property methods report as not handled.
int32_t* Rect::edge(const CString& name) {
  if (name == "left") return &rect_.left;
  if (name == "top") return &rect_.top;
  if (name == "right") return &rect_.right;
  if (name == "bottom") return &rect_.bottom;
  return nullptr;
}

bool Rect::getProperty(::Variant& value, const CString& name) {
  const int32_t* e = edge(name);
  if (!e) return false;
  // Widened to 64 bits so the Variant gets a plain integer: a left edge of -5 reads as -5.
  value = static_cast<int64_t>(*e);
  return true;
}

bool Rect::setProperty(const CString& name, const ::Variant& value) {
  int32_t* e = edge(name);
  if (!e) return false;
  *e = value.asInt();
  return true;
}

bool Rect::invokeMethod(::Variant& result, IMessage& message) {
  const CString& id = message.getID();
  if (id == "equals") {
    // Null when the argument is no framework object; the test below then gives 0 instead of
    // dereferencing it.
    Object* other = unknownCast<Object>(message.getArg(0).asObject());
    result = static_cast<int64_t>(other && equals(*other) ? 1 : 0);
    return true;
  }
  if (id == "pointInside") {
    // Inside this namespace Point means Boxed::Point; the plain value comes from getPoint().
    Point* point = unknownCast<Point>(message.getArg(0).asObject());
    result = static_cast<int64_t>(point && rect_.pointInside(point->getPoint()) ? 1 : 0);
    return true;
  }
  if (id == "clone") {
    // Copy-constructed, so later changes to either box do not reach the other.
    auto copy = makeObject<Rect>(*this);
    result.setObject(static_cast<IObject*>(copy.get()));
    result.share();  // the result holds the only reference once copy goes
    return true;
  }
  return false;
}

bool Rect::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  // Keep the low 32 bits, as the edges are 32-bit.
  rect_.left = static_cast<int32_t>(list.getInt64(CString("left")));
  // For example, a stored 4294967301 (2^32 + 5) becomes 5.
  rect_.top = static_cast<int32_t>(list.getInt64(CString("top")));
  rect_.right = static_cast<int32_t>(list.getInt64(CString("right")));
  rect_.bottom = static_cast<int32_t>(list.getInt64(CString("bottom")));
  return true;
}

bool Rect::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setInt(CString("left"), rect_.left);
  list.setInt(CString("top"), rect_.top);
  list.setInt(CString("right"), rect_.right);
  list.setInt(CString("bottom"), rect_.bottom);
  return true;
}

}  // namespace Boxed
