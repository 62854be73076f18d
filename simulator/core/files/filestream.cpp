#include "simulator/core/files/filestream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace Core {
namespace Portable {

// umask() can only be read by changing it, which races with other threads;
// the kernel reports it in the process status instead.
static mode_t currentUmask() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof(line), status)) {
      unsigned int value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return mask;
}

FileStream* FileStream::open(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr || *path == 0) return nullptr;
  FILE* file = std::fopen(path, mode);
  return file ? new FileStream(file) : nullptr;
}

namespace {

constexpr int kReplacementSuffix = 6;  // the random part of a replacement's name

// What a replacement's name starts with: hidden, after its target, and
// unmistakably this program's, so that a sweep never takes a user's file
// (".Vemla.settings.backup") or another program's.
std::string replacementPrefix(const std::string& name) { return "." + name + "." + FileStream::kReplacementTag; }

// The folder of path (with its trailing slash; empty for the current
// folder) and the file name.
void splitPath(const char* path, std::string& folder, std::string& name) {
  std::string target(path);
  std::string::size_type slash = target.rfind('/');
  folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  name = slash == std::string::npos ? target : target.substr(slash + 1);
}

}  // namespace

FileStream* FileStream::openReplacement(const char* path) {
  if (path == nullptr || *path == 0) return nullptr;
  std::string folder, name;
  splitPath(path, folder, name);
  if (name.empty()) return nullptr;
  // In the same folder, so that the rename stays on one file system.
  std::string pattern = folder + replacementPrefix(name) + std::string(kReplacementSuffix, 'X');
  char* temporary = strdup(pattern.c_str());
  char* final = strdup(path);
  if (temporary == nullptr || final == nullptr) {
    std::free(temporary);
    std::free(final);
    return nullptr;
  }
  int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) {
    std::free(temporary);
    std::free(final);
    return nullptr;
  }
  // mkostemp makes the file private; give it the permissions of the file it
  // replaces, or those an ordinary new file would get.
  struct stat old;
  fchmod(fd, ::stat(path, &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask()));

  FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temporary);
    std::free(temporary);
    std::free(final);
    return nullptr;
  }
  FileStream* stream = new FileStream(file);
  stream->temporaryPath = temporary;
  stream->targetPath = final;
  return stream;
}

int FileStream::removeStaleReplacements(const char* path, int maxAgeSeconds) {
  if (path == nullptr || *path == 0) return 0;
  std::string folder, name;
  splitPath(path, folder, name);
  if (name.empty()) return 0;
  const std::string prefix = replacementPrefix(name);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  const time_t limit = std::time(nullptr) - maxAgeSeconds;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const char* entryName = entry->d_name;
    if (std::strncmp(entryName, prefix.c_str(), prefix.size()) != 0) continue;
    const char* random = entryName + prefix.size();
    if (std::strlen(random) != kReplacementSuffix) continue;
    bool plain = true;
    for (const char* c = random; *c; c++) plain = plain && std::isalnum(static_cast<unsigned char>(*c));
    struct stat info;
    if (!plain || ::fstatat(::dirfd(dir), entryName, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_mtim.tv_sec >= limit) continue;
    if (::unlinkat(::dirfd(dir), entryName, 0) == 0) removed++;
  }
  ::closedir(dir);
  return removed;
}

FileStream::FileStream(FILE* file) : file(file), temporaryPath(nullptr), targetPath(nullptr), writeFailed(false) {}

FileStream::~FileStream() {
  if (temporaryPath)
    discard();
  else if (file)
    std::fclose(file);
}

void FileStream::discard() {
  if (file) std::fclose(file);
  file = nullptr;
  if (temporaryPath) ::unlink(temporaryPath);
  std::free(temporaryPath);
  std::free(targetPath);
  temporaryPath = nullptr;
  targetPath = nullptr;
}

int64_t FileStream::tell() { return file ? static_cast<int64_t>(ftello(file)) : -1; }

int64_t FileStream::seek(int64_t offset, int mode) {
  if (file == nullptr) return -1;
  int whence = mode == 1 ? SEEK_CUR : mode == 2 ? SEEK_END : SEEK_SET;
  fseeko(file, static_cast<off_t>(offset), whence);
  return static_cast<int64_t>(ftello(file));
}

int FileStream::read(void* buffer, int count) {
  if (file == nullptr || count < 0) return -1;
  if (count == 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), file));
}

int FileStream::write(const void* data, int count) {
  if (file == nullptr || count < 0) return -1;
  if (count == 0) return 0;
  if (std::fwrite(data, 1, static_cast<size_t>(count), file) != static_cast<size_t>(count)) {
    writeFailed = true;
    return -1;
  }
  return count;
}

bool FileStream::commit() {
  if (file == nullptr) return false;
  if (temporaryPath == nullptr) {
    bool ok = std::fflush(file) == 0 && !std::ferror(file) && !writeFailed;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
  }

  bool ok = !writeFailed && std::fflush(file) == 0 && !std::ferror(file);
  ok = ok && ::fsync(fileno(file)) == 0;
  int closed = std::fclose(file);
  file = nullptr;
  ok = ok && closed == 0;
  ok = ok && ::rename(temporaryPath, targetPath) == 0;
  if (!ok) {
    discard();
    return false;
  }

  // Make the rename itself durable: sync the folder that holds the file.
  std::string folder(targetPath);
  std::string::size_type slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : folder.substr(0, slash);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  std::free(temporaryPath);
  std::free(targetPath);
  temporaryPath = nullptr;
  targetPath = nullptr;
  return true;
}

}  // namespace Portable
}  // namespace Core
