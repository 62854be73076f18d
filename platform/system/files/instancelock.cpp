/*
 * Holds an exclusive flock on a file chosen by name for as long as the descriptor in fd_ stays
 * open. Taking the lock and reading the holder's id both build the path through lockPath, so they
 * agree on the file. Who holds the lock is decided by flock alone; the process id in the file is
 * information for others.
 */
#include "platform/system/files/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system/files/filelibrary.h"

namespace {

// Works byte by byte, so different names can share a lock: "a b" and "a/b" both give "a_b.lock".
std::string fileName(const char* name) {
  std::string out;
  for (const char* p = name; p && *p; ++p) {
    char c = *p;
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  if (out.empty() || out == "." || out == "..") out = "instance";
  return out + ".lock";
}

}  // namespace

InstanceLock::~InstanceLock() { unlock(); }

bool InstanceLock::lockFolder(std::string& out) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  // A relative path in the variable is ignored, as is one that is not an existing folder; the
  // settings folder then serves.
  if (runtime && runtime[0] == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
    out = runtime;
    return true;
  }
  FileLocation settings;
  return GetSystem()->getLocation(SystemFolder::kSettings, settings) && settings.toPosixPath(out);
}

bool InstanceLock::lockPath(const char* name, std::string& out) {
  std::string folder;
  if (!lockFolder(folder)) return false;
  out = folder + "/" + fileName(name);
  return true;
}

InstanceLock::Result InstanceLock::acquire(const char* name) {
  std::string path;
  if (!lockPath(name, path)) return kFailed;
  // Paths are compared, not names. For a different path the old lock is released before the new
  // one is tried, so a failure below leaves this object holding nothing.
  if (fd_ >= 0) {
    if (path == path_) return kAcquired;
    unlock();
  }
  path_ = path;
  // No link is followed and no fifo can block the start.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return kFailed;
  // The check runs on the open descriptor, so it covers the very file that gets locked. A fifo can
  // pass the open above and is turned away here.
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kFailed;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? kHeldElsewhere : kFailed;
  }
  // Set only once flock has succeeded, so a valid fd_ means the lock is held.
  fd_ = fd;
  std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  // The id is written only under the lock, so a losing starter leaves the holder's id alone.
  // Without emptying first, "77" written over "12345" would leave old digits behind it.
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // the id is a courtesy for tools; the lock holds without it
  }
  return kAcquired;
}

void InstanceLock::unlock() {
  if (fd_ < 0) return;
  // The id goes before the lock does, so it never wipes the next holder's.
  if (::ftruncate(fd_, 0) != 0) {
    // A stale id only misleads tools, never the lock.
  }
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

// Reads the id without testing the lock. A holder that ended without unlock() leaves its id
// behind, so a nonzero answer does not prove that the lock is held.
pid_t InstanceLock::readHolder(const char* name) {
  std::string path;
  if (!lockPath(name, path)) return 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  char text[32] = {};
  // At most 31 bytes are read into the zeroed buffer, so strtol finds a terminator.
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  return (end != text && pid > 0) ? static_cast<pid_t>(pid) : 0;
}
