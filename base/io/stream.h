#pragma once

#include <cstdint>

namespace Core {
namespace IO {

class BufferProvider;

/** Seek modes of Stream::seek. */
enum SeekMode {
  kSeekSet = 0,      ///< from the start
  kSeekCurrent = 1,  ///< from the current position
  kSeekEnd = 2       ///< from the end of the data
};

/**
 * A byte stream. Positions and offsets are 64-bit; counts of one call are int.
 * Failures are results: read and write answer -1 for a request they refuse
 * (a negative count, a null buffer with a positive count, no room).
 */
class Stream {
 public:
  virtual ~Stream() = default;

  /** The current position. */
  virtual std::int64_t tell() = 0;

  /** Moves the position (see SeekMode) and answers the new position. */
  virtual std::int64_t seek(std::int64_t offset, int mode) = 0;

  /** Reads up to count bytes into dst; answers the number read, 0 at the end, -1 when refused. */
  virtual int read(void* dst, int count) = 0;

  /** Writes count bytes from src; answers count, or -1 when the stream cannot take them. */
  virtual int write(const void* src, int count) = 0;

  /** The stream's memory block provider (lent), or null for streams not backed by memory. */
  virtual BufferProvider* getBufferProvider() { return nullptr; }
};

}  // namespace IO
}  // namespace Core
