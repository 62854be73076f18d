/*
 * Stores a named value and settles who owns it. Copying and loading both go through setValue,
 * which applies the ownership flags. Code that changes name_ must renew nameHash_ with it, or
 * lookups that compare hashes first would miss the attribute.
 */
#include "core/attributes/attribute.h"

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/storage.h"

DEFINE_CLASS(Attribute, Object, "Attribute");

Attribute::Attribute(const char* name) : name_(name), nameHash_(hashName(name)) {}

Attribute::Attribute(const CString& name) : name_(name), nameHash_(hashName(name.str())) {}

Attribute::Attribute(const Attribute& other)
    : Object(other), IAttribute(), name_(other.name_), nameHash_(other.nameHash_) {
  // An object that is only pointed at stays so in the copy, and both attributes then refer to the
  // same object.
  setValue(other.value_, other.value_.isOwned() ? IAttributeList::kClone : IAttributeList::kNone);
}

// Null and "" both give the start value. The cast to unsigned char keeps the hash of bytes above
// 127 the same whether char is signed or not.
uint32_t Attribute::hashName(const char* text) {
  uint32_t h = 2166136261u;  // FNV-1a
  if (text)
    for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
  return h;
}

tresult Attribute::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttribute>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void Attribute::setValue(const Variant& value, int32_t flags) {
  // The attribute's own value may be passed back in, which just applies the new flags to it.
  if (&value != &value_) value_ = value;
  if (value_.isString()) {
    value_.share();
    return;
  }
  if (!value_.isObject()) return;
  IUnknown* object = value_.asObject();
  if (flags & IAttributeList::kAdopt) {
    if (!value_.isOwned()) {
      // Own the caller's reference: share() adds one, which we drop again.
      value_.share();
      if (object) object->release();
    }
    return;
  }
  if (flags & IAttributeList::kClone) {
    if (Object* native = unknownCast<Object>(object)) {
      // The clone is made before clear(), which may release the original. copy holds the clone
      // until share() has added the value's own reference, so the clone outlives this block.
      auto copy = adoptReference(native->clone());
      value_.clear();
      value_.setObject(objectInterfaceOf(copy.get()));
      value_.share();
      return;
    }
    // An object that is not a native Object cannot be cloned here, so it is shared instead.
    flags |= IAttributeList::kShare;
  }
  if (flags & IAttributeList::kShare) value_.share();
}

bool Attribute::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setCString("id", name_);
  list.setAttribute("value", value_, IAttributeList::kNone);
  return true;
}

bool Attribute::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  CString name;
  list.getCString("id", name);
  name_ = name;
  nameHash_ = hashName(name_.str());
  Variant value;
  list.getAttribute(value, "value");
  // kShare gives the attribute its own reference, so a loaded object does not depend on the
  // storage's list staying alive.
  setValue(value, IAttributeList::kShare);
  return true;
}
