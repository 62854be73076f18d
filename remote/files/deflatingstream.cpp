/*
 * Compresses a source on demand: each read asks the deflater for output, and the deflater pulls
 * source blocks through the callback.
 */
#include "remote/files/deflatingstream.h"

DeflatingStream::DeflatingStream(IStream* source) : source_(source) { failed_ = !deflater_.ready() || !source_; }

DeflatingStream::~DeflatingStream() = default;

tresult DeflatingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStream>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t DeflatingStream::read(void* dst, int32_t count) {
  if (count < 0 || failed_) return -1;
  // Failure is tested before the end, so a broken stream answers -1 and never 0, which would read
  // as complete.
  if (deflater_.ended() || count == 0) return 0;
  const int64_t produced = deflater_.produce(
      static_cast<uint8_t*>(dst), static_cast<size_t>(count),
      [this](uint8_t* block, size_t room) { return int64_t{source_->read(block, static_cast<int32_t>(room))}; });
  if (produced < 0) {
    failed_ = true;
    return -1;
  }
  given_ += produced;
  return static_cast<int32_t>(produced);
}
