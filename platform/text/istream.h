#pragma once
// The general byte stream interface that archives, parsers and writers read
// from and write to (file streams, memory streams, converting streams).

#include <cstdint>

#include "platform/text/iunknown.h"

class IStream : public IUnknown {
 public:
  static constexpr UID iid{0x7FCAB9B0, 0xE595, 0x4A01, 0x9E, 0xF1, 0xA7, 0x3F, 0x22, 0xBA, 0x89, 0xBD};

  /// Reads up to count bytes into dst; answers the number read, 0 at the end,
  /// -1 when the request is refused.
  virtual int32_t read(void* dst, int32_t count) = 0;
  /// Writes count bytes from src; answers count, or -1 when the stream cannot
  /// take them.
  virtual int32_t write(const void* src, int32_t count) = 0;
  /// The current position.
  virtual int64_t tell() = 0;
  /// True when seek can move the position.
  virtual bool isSeekable() const = 0;
  /// Moves the position (mode 0 from the start, 1 from the current position,
  /// 2 from the end) and answers the new position.
  virtual int64_t seek(int64_t offset, int32_t mode) = 0;

 protected:
  ~IStream() = default;
};
