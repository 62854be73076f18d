#include "base/io/memorystream.h"

#include <cstring>
#include <limits>

namespace Core {
namespace IO {

MemoryStream::MemoryStream(int growthStep) noexcept : growthStep(growthStep > 0 ? growthStep : 0) {}

MemoryStream::MemoryStream(void* block, int size) noexcept
    : buffer(block, size, false), growthStep(0), length(buffer.getSize()) {
  if (!block) buffer = Buffer();
}

std::int64_t MemoryStream::tell() { return position; }

std::int64_t MemoryStream::seek(std::int64_t offset, int mode) {
  // Saturating 64-bit arithmetic: an offset near the limits must clamp, not wrap.
  auto add = [](std::int64_t base, std::int64_t delta) -> std::int64_t {
    if (delta > 0 && base > std::numeric_limits<std::int64_t>::max() - delta)
      return std::numeric_limits<std::int64_t>::max();
    if (delta < 0 && base < std::numeric_limits<std::int64_t>::min() - delta)
      return std::numeric_limits<std::int64_t>::min();
    return base + delta;
  };

  std::int64_t target = position;
  switch (mode) {
    case kSeekSet:
      target = offset;
      break;
    case kSeekCurrent:
      target = add(position, offset);
      break;
    case kSeekEnd:
      target = add(length, offset);
      break;
    default:
      break;
  }
  if (target < 0) target = 0;
  if (target > length) target = length;
  position = static_cast<std::int32_t>(target);
  return position;
}

int MemoryStream::read(void* dst, int count) {
  if (count < 0 || (count > 0 && !dst)) return -1;
  int available = length - position;
  int n = count < available ? count : available;
  if (n > 0) {
    std::memcpy(dst, static_cast<const char*>(buffer.getData()) + position, static_cast<std::size_t>(n));
    position += n;
  }
  return n > 0 ? n : 0;
}

int MemoryStream::write(const void* src, int count) {
  // A negative count would slip past the room check below and reach the copy.
  if (count < 0 || (count > 0 && !src)) return -1;

  std::int64_t end = static_cast<std::int64_t>(position) + count;
  if (end > buffer.getSize()) {
    if (growthStep == 0 || !buffer.ownsData()) return -1;
    // Next whole step above the end: one spare step when the end is already a multiple.
    std::int64_t newSize = (end / growthStep + 1) * growthStep;
    if (newSize > std::numeric_limits<std::int32_t>::max()) return -1;
    if (!buffer.resize(static_cast<int>(newSize))) return -1;
  }
  if (count > 0) {
    std::memcpy(static_cast<char*>(buffer.getData()) + position, src, static_cast<std::size_t>(count));
    position += count;
    if (position > length) length = position;
  }
  return count;
}

void MemoryStream::detachBuffer(Buffer& out) {
  out = static_cast<Buffer&&>(buffer);
  out.truncate(length);
  // The stream now owns no block: it must not allocate a new one behind the caller's back.
  buffer = Buffer(nullptr, 0, false);
  position = 0;
  length = 0;
}

bool MemoryStream::setLength(int n) noexcept {
  if (n < 0 || n > buffer.getSize()) return false;
  length = n;
  if (position > n) position = n;
  return true;
}

bool MemoryStream::allocate(int n) noexcept {
  if (!buffer.ownsData() || !buffer.resize(n)) return false;
  length = 0;
  position = 0;
  return true;
}

}  // namespace IO
}  // namespace Core
