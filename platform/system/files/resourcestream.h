#pragma once
// A read-only stream over the bytes of a resource compiled into the program.

#include <cstdint>

#include "platform/text/istream.h"
#include "platform/text/unknownimplementation.h"

class ResourceStream final : public UnknownImplementation<IStream> {
 public:
  /// Reads size bytes at data (lent: the bytes live for the process).
  ResourceStream(const unsigned char* data, uint32_t size);

  int32_t read(void* dst, int32_t count) override;
  /// Always -1: resources are read only.
  int32_t write(const void* src, int32_t count) override;
  int64_t tell() override { return position_; }
  bool isSeekable() const override { return true; }
  /// Clamped to 0..size; unknown modes leave the position.
  int64_t seek(int64_t offset, int32_t mode) override;

 private:
  ~ResourceStream() = default;
  const unsigned char* data_;
  int64_t size_;
  int64_t position_ = 0;
};
