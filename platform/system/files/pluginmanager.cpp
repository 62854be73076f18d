/*
 * Keeps two separate lists: classes entered with a factory, found by class id, and native plug-ins
 * loaded from folders. A plug-in file joins its list only after it has been opened and its entry
 * has agreed to stay; termination then empties that list from the back. Termination does not touch
 * the class list, so a plug-in that entered classes must take them back by the time its
 * kPlugInTerminate call returns, before its code may be unmapped.
 */
#include "platform/system/files/pluginmanager.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/systemlibrary.h"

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
    // Each path from here returns without using e again, so a factory may itself enter classes and
    // make the list reallocate.
    IUnknown* object = e.factory();
    if (!object) return kNoInterface;
    // A successful query adds the caller's reference. The release that follows drops the factory's
    // own, which also disposes of an object that lacks the interface.
    tresult result = object->queryInterface(interfaceId, out);
    object->release();  // *out holds the caller's reference, if any
    if (result != kResultOk) *out = nullptr;
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kNoInterface;
}

tresult PlugInManager::registerClass(const UID& classId, Factory factory, const char* name) {
  if (!factory) return kInvalidArgument;
  // The first entry wins: a second one for the same id answers kResultFalse and leaves the factory
  // and name as they were.
  for (const Entry& e : classes_)
    if (e.classId == classId) return kResultFalse;
  classes_.push_back({classId, factory, name ? name : ""});
  return kResultOk;
}

bool PlugInManager::getClassDescription(IUnknown* object, PlugInDescription& out) const {
  if (!object) return false;
  IPlugInClass* made = nullptr;
  if (object->queryInterface(IPlugInClass::iid, reinterpret_cast<void**>(&made)) != kResultOk || !made) return false;
  // The id is copied out before the release, since made may not be used after it.
  const UID classId = made->getPlugInClassId();
  made->release();
  for (const Entry& e : classes_) {
    if (!(e.classId == classId)) continue;
    out.classId = e.classId;
    out.name = e.name;
    return true;
  }
  return false;
}

void PlugInManager::releaseInstance(IUnknown* object) {
  if (object) object->release();
}

bool PlugInManager::unregisterClass(const UID& classId) {
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    if (it->classId == classId) {
      classes_.erase(it);
      return true;
    }
  }
  return false;
}

int32_t PlugInManager::loadPlugIns(const FileLocation& folder, const char* category, const IPlugInFilter* filter) {
  std::string path;
  if (!category || std::strcmp(category, kNativePlugIns) != 0 || !folder.toPosixPath(path)) return 0;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return 0;
  // Names are gathered and sorted first because readdir gives no useful order. The sort is by
  // bytes, so "B.so" loads before "a.so" and "10.so" before "2.so".
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // The size test leaves out a file called just ".so".
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  int32_t loaded = 0;
  for (const std::string& name : names) {
    std::string file = path + "/" + name;
    struct stat info;
    // lstat looks at the link itself, so a symbolic link is skipped even when it leads to a plain
    // file.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (filter && !filter->acceptsPlugIn(name.c_str())) continue;
    // RTLD_NOW makes an unresolved function fail here instead of at a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols from resolving those of libraries loaded later.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      DebugPrintCString(("### Warning: plug-in not loaded: " + name + "\n").c_str());
      continue;
    }
    auto entry = reinterpret_cast<int32_t (*)(int32_t)>(::dlsym(handle, kPlugInEntryName));
    // A plug-in that answers 0 is closed at once and gets no kPlugInTerminate call.
    if (!entry || entry(kPlugInLoad) == 0) {
      DebugPrintCString(("### Warning: plug-in refused: " + name + "\n").c_str());
      ::dlclose(handle);
      continue;
    }
    plugIns_.push_back({handle, entry});
    ++loaded;
  }
  return loaded;
}

void PlugInManager::terminatePlugIns() {
  while (!plugIns_.empty()) {
    // The entry is copied and removed before the call, so the list is already consistent if the
    // plug-in calls back into the manager. The library is closed last because the entry's code
    // lies inside it.
    PlugIn p = plugIns_.back();
    plugIns_.pop_back();
    p.entry(kPlugInTerminate);
    ::dlclose(p.handle);
  }
}
