#include "platform/system/files/executableloader.h"

#include <filesystem>
#include <system_error>

ExecutableLoader& ExecutableLoader::instance() {
  static ExecutableLoader* loader = new ExecutableLoader;
  return *loader;
}

tresult ExecutableLoader::queryInterface(const UID& iid, void** out) {
  return lendInterface<IExecutableLoader>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool ExecutableLoader::getExecutableLocation(const void*, FileLocation& out) {
  std::string path = override_;
  if (path.empty()) {
    std::error_code ec;
    path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec || path.empty()) return false;
  }
  out = FileLocation::fromPosixPath(path, false);
  return true;
}
