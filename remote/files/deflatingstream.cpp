#include "remote/files/deflatingstream.h"

namespace {

constexpr size_t kInputSize = 64 * 1024;

}  // namespace

DeflatingStream::DeflatingStream(IStream* source) : source_(source), input_(kInputSize) {
  ready_ = deflateInit2(&z_, Korvalis::ZEL::DeflateLevel::kLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  failed_ = !ready_ || !source_;
}

DeflatingStream::~DeflatingStream() {
  if (ready_) deflateEnd(&z_);
}

tresult DeflatingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStream>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t DeflatingStream::read(void* dst, int32_t count) {
  if (count < 0 || failed_) return -1;
  if (ended_ || count == 0) return 0;
  z_.next_out = static_cast<Bytef*>(dst);
  z_.avail_out = static_cast<uInt>(count);
  while (z_.avail_out > 0 && !ended_) {
    if (z_.avail_in == 0 && !sourceDone_) {
      if (level_.beforeInput(z_)) continue;
      const int32_t n = source_->read(input_.data(), static_cast<int32_t>(input_.size()));
      if (n < 0) {
        failed_ = true;
        return -1;
      }
      sourceDone_ = n == 0;
      z_.next_in = input_.data();
      z_.avail_in = static_cast<uInt>(n);
    }
    const int result = level_.deflate(z_, sourceDone_ ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      failed_ = true;
      return -1;
    }
  }
  const int32_t produced = count - static_cast<int32_t>(z_.avail_out);
  given_ += produced;
  return produced;
}
