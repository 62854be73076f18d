#pragma once

#include "simulator/core/zlib/zlibtransformstream.h"

namespace Core {
namespace Portable {

/** Deflating stream: bytes written to it leave compressed into the output
    stream (lent, may be null). Deflate method, memory level 8, default
    strategy.

    Destruction finishes the compressed stream first when an output is
    attached and the stream has not been finished, so the trailer is always
    written; a failure at that point cannot be reported. */
class ZlibCompressorStream : public ZlibTransformStream {
 public:
  /** levelFraction 0..1 is scaled to zlib's levels 0..9 and rounded, halves
      away from zero (0.1 gives level 1). windowBits 15 gives a zlib stream
      (header and Adler-32 trailer), -15 raw deflate data. When zlib refuses
      the set-up, isValid() is false and every write answers -1. */
  ZlibCompressorStream(float levelFraction, Core::IO::Stream* output, int windowBits);
  ~ZlibCompressorStream() override;

  /** deflateReset; the total goes back to 0. Answers zlib's result. */
  int reset() override;

  /** The zlib level chosen for a level fraction. */
  static int levelFromFraction(float levelFraction);
};

}  // namespace Portable
}  // namespace Core
