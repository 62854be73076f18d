/*
 * Serves a fixed byte block as a seekable stream. Reading and seeking share position_, and both
 * leave it within 0..size_, so the pointer sum in a read stays inside the block.
 */
#include "platform/system/files/resourcestream.h"

#include <cstdint>
#include <cstring>

ResourceStream::ResourceStream(const unsigned char* data, uint32_t size) : data_(data), size_(size) {}

int32_t ResourceStream::read(void* dst, int32_t count) {
  if (count < 0 || (count > 0 && !dst)) return -1;
  // With size 10 and position 8, a count of 5 copies 2 bytes; at the end the answer is 0, not -1.
  int64_t n = size_ - position_;
  if (n > count) n = count;
  if (n <= 0) return 0;
  std::memcpy(dst, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return static_cast<int32_t>(n);
}

int32_t ResourceStream::write(const void*, int32_t) { return -1; }

int64_t ResourceStream::seek(int64_t offset, int32_t mode) {
  int64_t target;
  switch (mode) {
    case 0:
      target = offset;
      break;
    case 1:
      // A sum past the int64 range becomes INT64_MAX, which the clamp below turns into size_.
      if (__builtin_add_overflow(position_, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
      break;
    case 2:
      if (__builtin_add_overflow(size_, offset, &target)) target = offset < 0 ? 0 : INT64_MAX;
      break;
    default:
      return position_;
  }
  position_ = target < 0 ? 0 : (target > size_ ? size_ : target);
  return position_;
}
