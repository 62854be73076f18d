/*
 * Passes compressed writes through an inflater into a target stream, and stays failed after the
 * first write that goes wrong.
 */
#include "remote/files/inflatingstream.h"

InflatingStream::InflatingStream(IStream* target, int64_t limit) : limit_(limit), target_(target) {
  failed_ = !inflater_.ready();
}

InflatingStream::~InflatingStream() = default;

tresult InflatingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IChainedStream>(this, iid, out, IStream::iid, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t InflatingStream::write(const void* src, int32_t count) {
  if (count < 0 || failed_) return -1;
  if (count == 0) return 0;
  if (!target_) {  // nowhere to write
    failed_ = true;
    return -1;
  }
  const bool ok = inflater_.take(
      static_cast<const uint8_t*>(src), static_cast<size_t>(count), [this](const uint8_t* data, size_t size) {
        // Counted before the write, so the piece that crosses the limit is not written: with a
        // limit of 10, pieces of 8 and 4 give 12, and the target keeps the first 8.
        produced_ += static_cast<int64_t>(size);
        return produced_ <= limit_ && target_->write(data, static_cast<int32_t>(size)) == static_cast<int32_t>(size);
      });
  if (!ok) {
    failed_ = true;
    return -1;
  }
  taken_ += count;
  return count;
}

void InflatingStream::finish() {
  // Moved out first, so a later write of data finds no target and fails.
  ObjectReference<IStream> target = std::move(target_);
  if (auto chained = queryReference<IChainedStream>(target.get())) chained->finish();
}
