/*
 * Binds the shared transform loop to deflate and manages the life of its zlib state, which is set
 * up once and can be reset for further streams.
 */
#include "simulator/core/zlib/zlibcompressorstream.h"

#include <cmath>

namespace Core {
namespace Portable {

int ZlibCompressorStream::levelFromFraction(float levelFraction) {
  // Written as a negation so that NaN, which fails every comparison, also becomes 0. Above 1 is
  // cut: 1.7 gives level 9, and 0.5 gives 4.5, rounded to 5.
  if (!(levelFraction >= 0.f)) levelFraction = 0.f;
  if (levelFraction > 1.f) levelFraction = 1.f;
  return static_cast<int>(std::lround(levelFraction * 9.f));
}

ZlibCompressorStream::ZlibCompressorStream(float levelFraction, Core::IO::Stream* output, int windowBits)
    : ZlibTransformStream(output, &deflate) {
  valid = buffer != nullptr && deflateInit2(&zstream, levelFromFraction(levelFraction), Z_DEFLATED, windowBits, 8,
                                            Z_DEFAULT_STRATEGY) == Z_OK;
}

ZlibCompressorStream::~ZlibCompressorStream() {
  if (valid) {
    if (output && !ended && !broken) (void)finish();  // nobody is left to hear a failure
    deflateEnd(&zstream);
  }
}

int ZlibCompressorStream::reset() {
  if (!valid) return Z_STREAM_ERROR;
  int result = deflateReset(&zstream);
  resetState();
  return result;
}

}  // namespace Portable
}  // namespace Core
