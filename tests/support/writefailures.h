#pragma once
// A write that fails on purpose: the system calls a file writer makes
// (open, write, fsync, close, rename, unlink), each passing through to its
// POSIX namesake except the one step named by failAt, which fails as a full
// or broken disk would. A writer whose calls can be replaced (FileReplacer's
// Operations) gets these from the test:
//
//   static const FileReplacer::Operations failing{&WriteFailures::open, ...};
//   WriteFailures::failAt = "fsync";
//
// Names no library, so that tests of every layer can use it.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

struct WriteFailures {
  /// The step that fails: "open", "write", "fsync", "close" or "rename";
  /// empty: none.
  static inline std::string failAt;
  /// With "write": whether the first half of a write went out already (the
  /// disk fills up part-way).
  static inline bool wroteHalf = false;

  /// Every step the named one, from the start.
  static void fail(const std::string& step) {
    failAt = step;
    wroteHalf = false;
  }

  static int open(const char* path, int flags, mode_t mode) {
    if (failAt == "open") return errno = EACCES, -1;
    return ::open(path, flags, mode);
  }
  static ssize_t write(int fd, const void* data, size_t size) {
    if (failAt == "write") {
      if (!wroteHalf) {
        wroteHalf = true;
        return ::write(fd, data, size / 2);
      }
      return errno = ENOSPC, -1;
    }
    return ::write(fd, data, size);
  }
  static int fsync(int fd) {
    if (failAt == "fsync") return errno = EIO, -1;
    return ::fsync(fd);
  }
  static int close(int fd) {
    const int result = ::close(fd);
    if (failAt == "close") return errno = EIO, -1;
    return result;
  }
  static int rename(const char* from, const char* to) {
    if (failAt == "rename") return errno = EXDEV, -1;
    return ::rename(from, to);
  }
  static int unlink(const char* path) { return ::unlink(path); }
};
