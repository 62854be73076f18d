/*
 * Manages one C-allocated or lent block; moving it empties the source, which can then allocate
 * afresh.
 */
#include "base/io/buffer.h"

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Core {
namespace IO {

static_assert(alignof(std::max_align_t) >= 16, "stream blocks are expected to be 16-byte aligned");

Buffer::Buffer(void* data, int size, bool owns) noexcept : data(data), size(data && size > 0 ? size : 0), owns(owns) {}

Buffer::Buffer(Buffer&& other) noexcept : data(other.data), size(other.size), reserve(other.reserve), owns(other.owns) {
  other.data = nullptr;
  other.size = 0;
  other.owns = true;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  // Without this test a self-move would free the block it is about to keep.
  if (this != &other) {
    release();
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    reserve = other.reserve;
    owns = std::exchange(other.owns, true);
  }
  return *this;
}

Buffer::~Buffer() { release(); }

void Buffer::release() noexcept {
  if (owns && data) std::free(data);
  data = nullptr;
  size = 0;
}

bool Buffer::resize(int n) noexcept {
  if (n < 0) return false;
  // Handled before the ownership test so that a lent block can be dropped too; owns stays false,
  // so later growth is still refused.
  if (n == 0) {
    release();
    return true;
  }
  if (!owns) return false;

  // Added in 64 bits, since n + reserve can overflow an int before the limit is checked.
  long long total = static_cast<long long>(n) + reserve;
  if (total > std::numeric_limits<std::int32_t>::max()) return false;
  // A null data makes this a first allocation; on failure the old block survives, so data is
  // replaced only after the check.
  void* fresh = std::realloc(data, static_cast<std::size_t>(total));
  if (!fresh) return false;
  data = fresh;
  size = n;
  return true;
}

void Buffer::truncate(int n) noexcept {
  if (n >= 0 && n < size) size = n;
}

}  // namespace IO
}  // namespace Core
