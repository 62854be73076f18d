/*
 * Turns a folder code into a path, taken from an environment variable, from HOME or from the
 * executable's location. Whichever branch names the path, getLocation then creates the folder,
 * checks it and only at the end writes the result, so a failure leaves the caller's location as it
 * was.
 */
#include "platform/system/files/systemfolders.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/system/files/executableloader.h"

namespace fs = std::filesystem;

namespace {

// An environment folder: only absolute paths count.
bool fromEnvironment(const char* variable, std::string& out) {
  const char* v = std::getenv(variable);
  // An empty value fails here too, as its first character is the terminating NUL.
  if (!v || v[0] != '/') return false;
  out = v;
  return true;
}

bool homeFolder(const char* below, std::string& out) {
  std::string home;
  if (!fromEnvironment("HOME", home)) return false;
  // HOME "/home/u" with ".config" gives "/home/u/.config".
  out = home + "/" + below;
  return true;
}

bool executableFolder(std::string& out) {
  FileLocation exe;
  std::string path;
  if (!ExecutableLoader::instance().getExecutableLocation(nullptr, exe) || !exe.toPosixPath(path)) return false;
  out = fs::path(path).parent_path().string();
  return !out.empty();
}

}  // namespace

SystemFolders& SystemFolders::instance() {
  // Never deleted, so the object can still be used while other statics are destroyed at exit.
  static SystemFolders* folders = new SystemFolders;
  return *folders;
}

tresult SystemFolders::queryInterface(const UID& iid, void** out) {
  return lendInterface<ISystem>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool SystemFolders::getLocation(uint32_t code, FileLocation& out) {
  std::string path;
  bool named = false;
  if (code == SystemFolder::kDocuments) {
    named = fromEnvironment("XDG_DOCUMENTS_DIR", path) || homeFolder("Documents", path);
  } else if (code == SystemFolder::kSettings || code == SystemFolder::kApplicationSettings ||
             code == SystemFolder::kAlternateApplicationSettings) {
    named = fromEnvironment("XDG_CONFIG_HOME", path) || homeFolder(".config", path);
  } else if (code == SystemFolder::kContent) {
    named = fromEnvironment("XDG_DATA_HOME", path) || homeFolder(".local/share", path);
  } else if (code == SystemFolder::kSupport) {
    named = executableFolder(path);
  } else if (code == SystemFolder::kPlugIns) {
    named = executableFolder(path);
    if (named) path += "/Plugins";
  }
  // An unknown code matches no branch and ends here, before anything is created.
  if (!named) return false;
  std::error_code ec;
  // The result is not tested because create_directories also answers false for a folder that
  // already exists; the is_directory check decides. Passing ec keeps both calls from throwing on
  // file system errors.
  fs::create_directories(path, ec);
  if (!fs::is_directory(path, ec)) return false;
  out = FileLocation::fromPosixPath(path, true);
  return true;
}
