#pragma once

#include "simulator/core/zlib/zlibtransformstream.h"

namespace Core {
namespace Portable {

/** Inflating stream: compressed bytes written to it leave inflated into the
    output stream (lent, may be null).

    Inflated output is capped (kMaxOutput, 16 MiB by default): a stream that
    would inflate beyond the cap fails instead of exhausting memory. Data that
    continue after the end of the compressed stream make the write fail.

    Destruction finishes the stream first when an output is attached and the
    end was not reached; a failure at that point cannot be reported. */
class ZlibDecompressorStream : public ZlibTransformStream {
 public:
  static constexpr int64_t kMaxOutput = 16 * 1024 * 1024;

  /** windowBits 15 expects a zlib stream (header and trailer), -15 raw
      deflate data. When zlib refuses the set-up, isValid() is false and
      every write answers -1. */
  ZlibDecompressorStream(Core::IO::Stream* output, int windowBits);
  ~ZlibDecompressorStream() override;

  /** inflateReset; the total goes back to 0. Answers zlib's result. */
  int reset() override;

  /** Changes the cap on inflated bytes (positive; others are ignored). */
  void setMaxOutput(int64_t maxOutput) {
    if (maxOutput > 0) this->maxOutput = maxOutput;
  }
  int64_t getMaxOutput() const { return maxOutput; }

 protected:
  bool acceptOutput(int64_t producedTotal) override { return producedTotal <= maxOutput; }

  int64_t maxOutput;
};

}  // namespace Portable
}  // namespace Core
