/*
 * Answers questions of type identity and creates instances from class records. The parent pointers
 * form a chain that the subclass test climbs, while the factory pointer decides both whether an
 * object can be made and whether the record reports itself abstract.
 */
#include "core/object/classinfo.h"

#include "core/object/classregistry.h"
#include "core/object/object.h"

ClassInfo::ClassInfo(const ClassInfo* parent, const char* name, Factory factory, const char* persistentName,
                     int32_t flags)
    : parent_(parent),
      name_(name ? name : ""),
      factory_(factory),
      persistentName_(persistentName),
      methods_(nullptr),
      properties_(nullptr),
      nameSpace_(nullptr),
      classUID_(),
      flags_(0) {
  // Only the low byte counts: 0x100 still registers, 1 does not. Registering comes last, when all
  // fields are set.
  if ((flags & 0xFF) == 0) ClassRegistry::instance().registerClass(*this);
}

tresult ClassInfo::queryInterface(const UID& iid, void** out) {
  return lendInterface<IClassDescription>(this, iid, out, IClassDescription::iid2, IUnknown::iid) ? kResultOk
                                                                                                  : noInterface(out);
}

int32_t ClassInfo::getFlags() const {
  int32_t f = flags_;
  if (!factory_) f |= kAbstract;
  if (methods_ || properties_) f |= kScriptable;
  return f;
}

const void* ClassInfo::moduleHandle() {
  // Only the address matters; being static, it is the same on each call.
  static const char module = 0;
  return &module;
}

const void* ClassInfo::getModule() const { return moduleHandle(); }

// Takes over the reference the factory's object already holds, without adding another.
ObjectReference<Object> ClassInfo::createObject() const { return adoptReference(factory_ ? factory_() : nullptr); }

IObject* ClassInfo::createInstance() const {
  // The interface carries the new instance's reference to the caller.
  Object* o = createObject().detach();
  return o ? static_cast<IObject*>(o) : nullptr;
}

// A record counts as its own subclass. A null other answers false, since the loop ends before
// comparing null.
bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}
