#pragma once

#include <zlib.h>

#include <cstdint>

#include "base/io/stream.h"

namespace Core {
namespace Portable {

/** Write-only stream that pushes everything written to it through zlib's
    deflate or inflate into an output stream. Subclasses choose the operation:
    ZlibCompressorStream (deflate) and ZlibDecompressorStream (inflate).

    Ownership: the output stream is lent and never deleted; it may be absent,
    in which case the produced bytes are dropped. The stream owns zlib's state
    and its 32768-byte output buffer.

    Failures: write() answers -1 when zlib reports an error, when the output
    stream refuses bytes, or (for inflate) when the data continue after the end
    of the compressed stream or inflate beyond the output limit. Bytes already
    handed to the output stay there. Not thread-safe: one thread at a time. */
class ZlibTransformStream : public Core::IO::Stream {
 public:
  static constexpr int kBufferSize = 32768;

  ~ZlibTransformStream() override;

  /** Number of input bytes accepted since creation or the last reset(). */
  int64_t tell() override;
  /** Moves nothing; answers tell(). */
  int64_t seek(int64_t offset, int mode) override;
  /** Not supported: always -1. */
  int read(void* buffer, int count) override;
  /** Transforms the bytes without flushing, adds them to the total and
      answers count, or -1 on failure (see class comment). */
  int write(const void* data, int count) override;
  /** Not backed by memory: null. */
  Core::IO::BufferProvider* getBufferProvider() override;

  /** Resets zlib's state (deflateReset or inflateReset) so that a new
      stream can begin; the total goes back to 0. Answers zlib's result
      (Z_OK on success). */
  virtual int reset() = 0;

  /** Ends the compressed stream: runs zlib with Z_FINISH until it reports
      the end of the stream. Answers false on a zlib error, a refused write,
      or (for inflate) input that ended before the end of the stream. A stream
      that has already finished answers true without writing anything. */
  [[nodiscard]] bool finish();

  /** Attaches the output stream (lent; null detaches it). */
  void setOutput(Core::IO::Stream* output) { this->output = output; }
  /** The attached output stream, or null (lent). */
  Core::IO::Stream* getOutput() const { return output; }

  /** Runs zlib over the given bytes. With finish, runs until zlib reports
      the end of the stream; without, until all input is consumed. Answers
      success; does not change the total (write() does). */
  bool transform(const void* data, int length, bool finish);

  /** True once zlib's state was set up; a stream whose set-up failed
      refuses every write. */
  bool isValid() const { return valid; }
  /** True after a failed transform: further writes and finish() fail until
      reset(). */
  bool isBroken() const { return broken; }

 protected:
  /** The zlib operation of the subclass: deflate or inflate. */
  typedef int (*Operation)(z_streamp, int);

  ZlibTransformStream(Core::IO::Stream* output, Operation operation);

  /** Called by a subclass after its reset succeeded. */
  void resetState();

  bool run(const void* data, int length, bool finish);

  /** Inflate's hook: answers false when the output total passes the limit. */
  virtual bool acceptOutput(int64_t /*producedTotal*/) { return true; }

  Core::IO::Stream* output;
  Operation operation;
  z_stream zstream;
  unsigned char* buffer;
  int64_t totalIn;
  int64_t totalOut;
  bool valid;
  bool ended;   ///< zlib reported the end of the stream
  bool broken;  ///< a transform failed; only reset() makes the stream usable again
};

}  // namespace Portable
}  // namespace Core
