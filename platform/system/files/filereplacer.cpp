#include "platform/system/files/filereplacer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int posixOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int posixClose(int fd) { return ::close(fd); }

const FileReplacer::Operations kPosix{&posixOpen, &::write, &::fsync, &posixClose, &::rename, &::unlink};
const FileReplacer::Operations* current = &kPosix;

bool isPlainName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strchr(name, '/') == nullptr;
}

bool writeAll(const FileReplacer::Operations& ops, int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ops.write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

const FileReplacer::Operations& FileReplacer::getOperations() { return *current; }

void FileReplacer::setOperations(const Operations* operations) { current = operations ? operations : &kPosix; }

bool FileReplacer::replace(const FileLocation& target, const char* tempName, const void* data, size_t size) {
  std::string targetPath;
  if (!isPlainName(tempName) || target.folder || !target.toPosixPath(targetPath)) return false;
  if (size > 0 && !data) return false;
  size_t slash = targetPath.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : targetPath.substr(0, slash + 1);
  std::string tempPath = (slash == std::string::npos ? std::string() : folder) + tempName;
  if (tempPath == targetPath) return false;

  const Operations& ops = *current;
  ops.unlink(tempPath.c_str());  // a leftover of an earlier run, or something planted there
  int fd = ops.open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(ops, fd, data, size) && ops.fsync(fd) == 0;
  if (ops.close(fd) != 0) ok = false;
  if (ok && ops.rename(tempPath.c_str(), targetPath.c_str()) != 0) ok = false;
  if (!ok) {
    ops.unlink(tempPath.c_str());
    return false;
  }
  // The rename is on disk once the folder is; the file is in place either way.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}
