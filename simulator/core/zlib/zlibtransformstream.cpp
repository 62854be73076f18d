#include "simulator/core/zlib/zlibtransformstream.h"

#include <cstdlib>
#include <cstring>

namespace Core {
namespace Portable {

ZlibTransformStream::ZlibTransformStream(Core::IO::Stream* output, Operation operation)
    : output(output),
      operation(operation),
      buffer(static_cast<unsigned char*>(std::aligned_alloc(16, kBufferSize))),
      totalIn(0),
      totalOut(0),
      valid(false),
      ended(false),
      broken(false) {
  std::memset(&zstream, 0, sizeof(zstream));
}

ZlibTransformStream::~ZlibTransformStream() { std::free(buffer); }

int64_t ZlibTransformStream::tell() { return totalIn; }

int64_t ZlibTransformStream::seek(int64_t, int) { return totalIn; }

int ZlibTransformStream::read(void*, int) { return -1; }

int ZlibTransformStream::write(const void* data, int count) {
  if (count < 0 || (count > 0 && data == nullptr)) return -1;
  if (!transform(data, count, false)) return -1;
  totalIn += count;
  return count;
}

Core::IO::BufferProvider* ZlibTransformStream::getBufferProvider() { return nullptr; }

bool ZlibTransformStream::finish() { return transform(nullptr, 0, true); }

void ZlibTransformStream::resetState() {
  totalIn = 0;
  totalOut = 0;
  ended = false;
  broken = false;
}

bool ZlibTransformStream::transform(const void* data, int length, bool finish) {
  if (broken) return false;
  bool ok = run(data, length, finish);
  if (!ok) broken = true;
  return ok;
}

bool ZlibTransformStream::run(const void* data, int length, bool finish) {
  if (!valid || buffer == nullptr || length < 0) return false;

  if (ended) {
    // Input after the end of the stream would never be consumed, so the
    // loop below could not end: refuse it instead. Finishing again is fine.
    return length == 0;
  }
  if (length == 0 && !finish) return true;  // zlib treats an empty call as "no progress"

  zstream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  zstream.avail_in = static_cast<uInt>(length);

  for (;;) {
    zstream.next_out = buffer;
    zstream.avail_out = kBufferSize;
    uInt availInBefore = zstream.avail_in;

    int result = operation(&zstream, finish ? Z_FINISH : Z_NO_FLUSH);

    int produced = kBufferSize - static_cast<int>(zstream.avail_out);
    bool progress = produced > 0 || zstream.avail_in != availInBefore;

    // Z_BUF_ERROR only means "could not go on"; it is fatal when nothing
    // moved at all (for example truncated input while finishing).
    if (result < 0 && !(result == Z_BUF_ERROR && progress)) return false;

    if (produced > 0) {
      totalOut += produced;
      if (!acceptOutput(totalOut)) return false;
      if (output && output->write(buffer, produced) < 0) return false;
    }

    if (result == Z_STREAM_END) {
      ended = true;
      // Bytes after the end of the compressed data: stop here and fail,
      // they are not part of the stream.
      return zstream.avail_in == 0;
    }
    if (!finish && zstream.avail_in == 0) return true;
    if (!progress) return false;  // zlib can neither take input nor give output
  }
}

}  // namespace Portable
}  // namespace Core
