/*
 * Compresses and inflates whole blocks of memory into a stream in one call. On the thread recorded
 * by initializeZlibContexts() the free functions go through two shared codecs, whose cached zlib
 * streams are reset and reused; on other threads they build a stream on the stack. Both paths
 * write the data, finish the stream and rewind the output.
 */
#include "simulator/core/zlib/zlibcodec.h"

#include <atomic>
#include <memory>
#include <thread>

#include "simulator/core/zlib/zlibcompressorstream.h"
#include "simulator/core/zlib/zlibdecompressorstream.h"

namespace Core {
namespace Portable {

// Scaled to zlib's levels this is 0.1 * 9 = 0.9, rounded to level 1.
static constexpr float kSharedLevelFraction = 0.1f;

ZlibCodec::ZlibCodec(float levelFraction, int windowBits)
    : levelFraction(levelFraction), windowBits(windowBits), compressor(nullptr), decompressor(nullptr) {}

ZlibCodec::~ZlibCodec() {
  // Detached streams: deleting them must not write a trailer anywhere.
  delete compressor;
  delete decompressor;
}

// Lends output to the cached stream for this call only. Empty input passes transform() untouched,
// so finish() does the work: deflate still writes a valid empty stream, while inflate fails for
// lack of an end. When inflate reached the end within transform(), finish() has nothing left to
// do.
static bool runCached(ZlibTransformStream* stream, Core::IO::Stream* output, const void* data, int length) {
  if (!stream->isValid()) return false;
  stream->setOutput(output);
  bool ok = stream->transform(data, length, false);
  ok = ok && stream->finish();
  // Reset whatever happened, so that a failure does not reach the next call.
  stream->reset();
  stream->setOutput(nullptr);
  if (output) output->seek(0, 0);
  return ok;
}

bool ZlibCodec::compress(Core::IO::Stream* output, const void* data, int length) {
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  if (compressor == nullptr) compressor = new ZlibCompressorStream(levelFraction, nullptr, windowBits);
  return runCached(compressor, output, data, length);
}

bool ZlibCodec::decompress(Core::IO::Stream* output, const void* data, int length) {
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  if (decompressor == nullptr) decompressor = new ZlibDecompressorStream(nullptr, windowBits);
  return runCached(decompressor, output, data, length);
}

namespace {

// The main thread's two codecs. Only that thread ever touches them.
struct SharedCodecs {
  ZlibCodec codec{kSharedLevelFraction, 15};
  ZlibCodec rawCodec{kSharedLevelFraction, -15};
};

std::unique_ptr<SharedCodecs>& sharedCodecs() {
  static std::unique_ptr<SharedCodecs> codecs;
  return codecs;
}

std::atomic<std::thread::id>& mainThreadId() {
  static std::atomic<std::thread::id> id{std::thread::id()};
  return id;
}

SharedCodecs* codecsForThisThread() {
  // Before initialization the stored id is the default one, which equals no running thread's id,
  // so callers get null and use a fresh stream.
  if (mainThreadId().load(std::memory_order_acquire) != std::this_thread::get_id()) return nullptr;
  return sharedCodecs().get();
}

// By the time the caller's stream is destroyed it is invalid, ended or broken, so its destructor
// does not finish it again. Unlike runCached(), a failed rewind also counts as failure here.
bool oneShot(ZlibTransformStream& stream, Core::IO::Stream* output, const void* data, int length) {
  bool ok = stream.isValid() && stream.write(data, length) == length;
  ok = ok && stream.finish();
  int64_t position = output ? output->seek(0, 0) : 0;
  return ok && position == 0;
}

}  // namespace

void initializeZlibContexts() {
  std::unique_ptr<SharedCodecs>& codecs = sharedCodecs();
  // A repeated call keeps the existing codecs and their cached streams, but still records its
  // caller as the main thread.
  if (!codecs) codecs.reset(new SharedCodecs);
  mainThreadId().store(std::this_thread::get_id(), std::memory_order_release);
}

bool compressToStream(Core::IO::Stream* output, const void* data, int length) {
  if (SharedCodecs* codecs = codecsForThisThread()) return codecs->codec.compress(output, data, length);
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  ZlibCompressorStream stream(kSharedLevelFraction, output, 15);
  return oneShot(stream, output, data, length);
}

bool decompressToStream(Core::IO::Stream* output, const void* data, int length, int windowBits) {
  SharedCodecs* codecs = codecsForThisThread();
  if (codecs && windowBits == 15) return codecs->codec.decompress(output, data, length);
  // The window bits are fixed when a zlib stream is set up, hence a separate codec for raw data.
  if (codecs && windowBits == -15) return codecs->rawCodec.decompress(output, data, length);
  if (length < 0 || (length > 0 && data == nullptr)) return false;
  ZlibDecompressorStream stream(output, windowBits);
  return oneShot(stream, output, data, length);
}

}  // namespace Portable
}  // namespace Core
