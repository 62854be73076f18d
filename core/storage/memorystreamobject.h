#pragma once
// The counted stream object around a Core::IO::MemoryStream, answering both
// IStream and IMemoryStream. A default object owns a block that grows in
// 8192-byte steps; one made over a caller's block reads it, may overwrite
// bytes inside it and never grows, frees or reallocates it.

#include <cstdint>

#include "base/io/memorystream.h"
#include "core/object/unknown.h"
#include "core/storage/imemorystream.h"

class MemoryStreamObject : public Unknown, public IMemoryStream {
 public:
  /// An empty, growing stream that owns its block.
  MemoryStreamObject() = default;
  /// Over the caller's block of size bytes (lent: the caller keeps it alive
  /// and frees it), whose size is also the length; with a null block an
  /// empty owned block. Either way the stream cannot grow.
  MemoryStreamObject(void* block, int32_t size) : stream_(block, size) {}
  MemoryStreamObject(const MemoryStreamObject&) = delete;
  MemoryStreamObject& operator=(const MemoryStreamObject&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  // IStream
  int32_t read(void* dst, int32_t count) override { return stream_.read(dst, count); }
  int32_t write(const void* src, int32_t count) override { return stream_.write(src, count); }
  int64_t tell() override { return stream_.tell(); }
  bool isSeekable() const override { return true; }
  int64_t seek(int64_t offset, int32_t mode) override { return stream_.seek(offset, mode); }

  // IMemoryStream
  void* getData() const override { return stream_.getData(); }
  int32_t getLength() const override { return stream_.getLength(); }
  bool setLength(int32_t n) override { return stream_.setLength(n); }
  [[nodiscard]] bool allocate(int32_t n) override { return stream_.allocate(n); }

  /// The embedded stream (lent).
  Core::IO::MemoryStream& getStream() { return stream_; }

 private:
  Core::IO::MemoryStream stream_;
};
