/*
 * Binds the shared transform loop to inflate and limits how much one compressed stream may
 * produce.
 */
#include "simulator/core/zlib/zlibdecompressorstream.h"

namespace Core {
namespace Portable {

ZlibDecompressorStream::ZlibDecompressorStream(Core::IO::Stream* output, int windowBits)
    : ZlibTransformStream(output, &inflate), maxOutput(kMaxOutput) {
  valid = buffer != nullptr && inflateInit2(&zstream, windowBits) == Z_OK;
}

ZlibDecompressorStream::~ZlibDecompressorStream() {
  if (valid) {
    // Finishing here, not in the base destructor, keeps zlib's state alive and this class's
    // acceptOutput() limit in force.
    if (output && !ended && !broken) (void)finish();  // nobody is left to hear a failure
    inflateEnd(&zstream);
  }
}

int ZlibDecompressorStream::reset() {
  if (!valid) return Z_STREAM_ERROR;
  int result = inflateReset(&zstream);
  // Zeroes the output total, so the limit, itself unchanged, counts afresh.
  resetState();
  return result;
}

}  // namespace Portable
}  // namespace Core
