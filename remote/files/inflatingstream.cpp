#include "remote/files/inflatingstream.h"

InflatingStream::InflatingStream(IStream* target, int64_t limit) : limit_(limit), target_(target) {
  ready_ = inflateInit2(&z_, 15) == Z_OK;
  failed_ = !ready_;
}

InflatingStream::~InflatingStream() {
  if (ready_) inflateEnd(&z_);
}

tresult InflatingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IChainedStream>(this, iid, out, IStream::iid, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t InflatingStream::write(const void* src, int32_t count) {
  if (count < 0 || failed_) return -1;
  if (count == 0) return 0;
  if (ended_ || !target_) {  // nothing may follow the end; nowhere to write
    failed_ = true;
    return -1;
  }
  z_.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  z_.avail_in = static_cast<uInt>(count);
  uint8_t buffer[16384];
  while (z_.avail_in > 0 && !ended_) {
    z_.next_out = buffer;
    z_.avail_out = sizeof buffer;
    const int result = inflate(&z_, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      failed_ = true;
      return -1;
    }
    const int32_t produced = static_cast<int32_t>(sizeof buffer - z_.avail_out);
    produced_ += produced;
    if (produced_ > limit_ || (produced > 0 && target_->write(buffer, produced) != produced)) {
      failed_ = true;
      return -1;
    }
    if (result == Z_STREAM_END) ended_ = true;
    if (result == Z_BUF_ERROR && produced == 0) break;  // needs more input
  }
  if (ended_ && z_.avail_in > 0) {  // bytes after the end of the stream
    failed_ = true;
    return -1;
  }
  taken_ += count;
  return count;
}

void InflatingStream::finish() {
  ObjectReference<IStream> target = std::move(target_);
  if (auto chained = queryReference<IChainedStream>(target.get())) chained->finish();
}
