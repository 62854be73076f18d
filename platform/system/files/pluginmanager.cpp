#include "platform/system/files/pluginmanager.h"

PlugInManager& PlugInManager::instance() {
  static PlugInManager* manager = new PlugInManager;
  return *manager;
}

IPlugInManager* GetPlugInManager() { return &PlugInManager::instance(); }

tresult PlugInManager::queryInterface(const UID& iid, void** out) {
  return lendInterface<IPlugInManager>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

tresult PlugInManager::createInstance(const UID& classId, const UID& interfaceId, void** out) {
  if (!out) return kInvalidArgument;
  *out = nullptr;
  for (const Entry& e : classes_) {
    if (!(e.classId == classId)) continue;
    IUnknown* object = e.factory();
    if (!object) return kNoInterface;
    tresult result = object->queryInterface(interfaceId, out);
    object->release();  // *out holds the caller's reference, if any
    if (result != kResultOk) *out = nullptr;
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kNoInterface;
}

tresult PlugInManager::registerClass(const UID& classId, Factory factory) {
  if (!factory) return kInvalidArgument;
  for (const Entry& e : classes_)
    if (e.classId == classId) return kResultFalse;
  classes_.push_back({classId, factory});
  return kResultOk;
}
