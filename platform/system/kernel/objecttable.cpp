/*
 * Maps names to objects and holds one reference for each entry. Lookups add none, so a returned
 * pointer is only sure to live while its entry stays or the caller retains it.
 */
#include "platform/system/kernel/objecttable.h"

ObjectTable& ObjectTable::instance() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

tresult ObjectTable::queryInterface(const UID& iid, void** out) {
  return lendInterface<IObjectTable>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

tresult ObjectTable::registerObject(const char* name, IUnknown* object) {
  if (!name || !object) return kInvalidArgument;
  // Retained before the old object is released, so publishing the same object again under its name
  // cannot destroy it.
  object->retain();
  IUnknown*& slot = objects_[name];
  IUnknown* old = slot;
  slot = object;
  if (old) old->release();
  return kResultOk;
}

tresult ObjectTable::unregisterObject(const char* name) {
  if (!name) return kResultFalse;
  auto it = objects_.find(name);
  if (it == objects_.end()) return kResultFalse;
  IUnknown* old = it->second;
  // The entry goes before the release, so a destructor that looks up the name no longer finds the
  // dying object.
  objects_.erase(it);
  old->release();
  return kResultOk;
}

IUnknown* ObjectTable::getObjectByName(const char* name) const {
  if (!name) return nullptr;
  auto it = objects_.find(name);
  return it == objects_.end() ? nullptr : it->second;
}
