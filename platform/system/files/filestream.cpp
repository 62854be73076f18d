/*
 * Reads, writes and seeks straight on the descriptor, with no buffer and no position of its own:
 * the kernel's file offset is what the calls share, so a read or write goes on where the last call
 * left off.
 */
#include "platform/system/files/filestream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

FileStream::FileStream(int fd) : fd_(fd) {}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int32_t FileStream::read(void* dst, int32_t count) {
  if (count < 0 || (count > 0 && !dst)) return -1;
  int32_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(dst) + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read have moved the offset, so their count is answered instead of the error;
    // -1 means that nothing was read.
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t FileStream::write(const void* src, int32_t count) {
  if (count < 0 || (count > 0 && !src)) return -1;
  int32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(src) + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<int32_t>(n);
  }
  return count;
}

int64_t FileStream::tell() {
  off_t p = ::lseek(fd_, 0, SEEK_CUR);
  return p < 0 ? 0 : static_cast<int64_t>(p);
}

int64_t FileStream::seek(int64_t offset, int32_t mode) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return tell();
  int64_t end = st.st_size;
  int64_t target;
  switch (mode) {
    case 0:
      target = offset;
      break;
    case 1:
      // A sum that overflows is pinned by the offset's sign and then clamped below: from position
      // 10 of a 100-byte file, an offset of INT64_MAX lands on 100.
      if (__builtin_add_overflow(tell(), offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
      break;
    case 2:
      if (__builtin_add_overflow(end, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
      break;
    default:
      return tell();
  }
  if (target < 0) target = 0;
  if (target > end) target = end;
  off_t p = ::lseek(fd_, static_cast<off_t>(target), SEEK_SET);
  return p < 0 ? tell() : static_cast<int64_t>(p);
}
