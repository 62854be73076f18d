// A read-only stream over lent bytes that hands out at most `chunk` bytes
// per read (0: all that is asked for), so that a reader's block boundaries
// fall anywhere in its input. Seeks are clamped to the bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/io/stream.h"

class ChunkedStream : public Core::IO::Stream {
 public:
  // The bytes are lent and must outlive the stream.
  ChunkedStream(std::string_view bytes, int chunk) : bytes(bytes), chunk(chunk) {}

  int64_t tell() override { return position; }
  int64_t seek(int64_t offset, int mode) override {
    const int64_t from = mode == 1 ? position : mode == 2 ? int64_t(bytes.size()) : 0;
    const int64_t to = from + offset;
    position = to < 0 ? 0 : to > int64_t(bytes.size()) ? int64_t(bytes.size()) : to;
    return position;
  }
  int read(void* destination, int count) override {
    if (count < 0 || !destination) return -1;
    int64_t n = int64_t(bytes.size()) - position;
    if (n > count) n = count;
    if (chunk > 0 && n > chunk) n = chunk;
    if (n > 0) std::memcpy(destination, bytes.data() + position, size_t(n));
    position += n;
    return int(n);
  }
  int write(const void*, int) override { return -1; }

 private:
  std::string_view bytes;
  int chunk;
  int64_t position = 0;
};
