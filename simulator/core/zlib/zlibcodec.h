#pragma once

#include "base/io/stream.h"

namespace Core {
namespace Portable {

class ZlibCompressorStream;
class ZlibDecompressorStream;

/** A zlib level and window with one cached compressor and one cached
    decompressor, reset after every call so that deflate's large tables are
    made only once. Owns both streams (created on first use, deleted with the
    codec). A codec belongs to one thread. */
class ZlibCodec {
 public:
  /** levelFraction 0..1 (0.1 gives zlib level 1); windowBits 15 for a zlib
      stream with header, -15 for raw deflate data. */
  ZlibCodec(float levelFraction, int windowBits);
  ~ZlibCodec();
  ZlibCodec(const ZlibCodec&) = delete;
  ZlibCodec& operator=(const ZlibCodec&) = delete;

  /** Deflates length bytes of data into output (lent) and finishes the
      stream, then rewinds output to position 0. Answers false when zlib or
      the output fails; bytes already written stay in output. */
  [[nodiscard]] bool compress(Core::IO::Stream* output, const void* data, int length);
  /** Inflates length bytes of data into output (lent) up to the end of the
      compressed stream, then rewinds output to 0. Answers false on corrupt or
      truncated input, input after the end of the stream, more than 16 MiB of
      output, or a refused write; what was written stays in output. */
  [[nodiscard]] bool decompress(Core::IO::Stream* output, const void* data, int length);

  float getLevelFraction() const { return levelFraction; }
  int getWindowBits() const { return windowBits; }

 private:
  float levelFraction;
  int windowBits;
  ZlibCompressorStream* compressor;
  ZlibDecompressorStream* decompressor;
};

/** Records the calling thread as the main thread and makes its two shared
    codecs (level fraction 0.1, window 15 and -15). The program calls it once
    at start-up, before any other thread exists. Without it, every call of
    compressToStream and decompressToStream uses a fresh stream. */
void initializeZlibContexts();

/** Deflates with a zlib header (window 15, level 1) into output (lent) and
    rewinds it to 0. The main thread uses its shared codec, other threads a
    fresh stream per call. Answers success. */
[[nodiscard]] bool compressToStream(Core::IO::Stream* output, const void* data, int length);

/** Inflates data with the given window bits (15 zlib stream, -15 raw) into
    output (lent) and rewinds it to 0. Same failures as ZlibCodec::decompress.
    The main thread uses its shared codecs for 15 and -15, other threads and
    other window bits a fresh stream per call. */
[[nodiscard]] bool decompressToStream(Core::IO::Stream* output, const void* data, int length, int windowBits);

}  // namespace Portable
}  // namespace Core
