#include "platform/zelnet/transferdeflater.h"

#include <algorithm>
#include <cstring>

#include "platform/zelnet/adler32.h"

namespace Korvalis::ZEL {

namespace {

constexpr size_t kInputBlock = 64 * 1024;  // what a block of DeflateLevel takes

}  // namespace

TransferDeflater::TransferDeflater() : input_(kInputBlock) {
  ready_ = deflateInit2(&z_, DeflateLevel::kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  failed_ = !ready_;
  // The zlib header: deflate, 32 KB window, the fastest level, no dictionary.
  frame_[0] = 0x78;
  frame_[1] = 0x01;
  frameSize_ = 2;
}

TransferDeflater::~TransferDeflater() {
  if (ready_) deflateEnd(&z_);
}

int64_t TransferDeflater::produce(uint8_t* out, size_t room, const Source& source) {
  if (failed_) return -1;
  size_t given = 0;
  auto takeFrame = [&] {
    const size_t n = std::min(room - given, frameSize_ - frameAt_);
    std::memcpy(out + given, frame_ + frameAt_, n);
    frameAt_ += n;
    given += n;
  };
  takeFrame();  // what is left of the header
  while (given < room && !deflated_) {
    z_.next_out = out + given;
    z_.avail_out = uInt(room - given);
    if (z_.avail_in == 0 && !sourceDone_) {
      const bool moved = level_.beforeInput(z_);
      given = room - z_.avail_out;
      if (moved) continue;  // zlib finished the last block at its old level first
      const int64_t n = source(input_.data(), input_.size());
      if (n < 0 || size_t(n) > input_.size()) {
        failed_ = true;
        return -1;
      }
      sourceDone_ = n == 0;
      adler_ = updateAdler32(adler_, input_.data(), size_t(n));
      z_.next_in = input_.data();
      z_.avail_in = uInt(n);
    }
    const int result = level_.deflate(z_, sourceDone_ ? Z_FINISH : Z_NO_FLUSH);
    given = room - z_.avail_out;
    if (result == Z_STREAM_END) {
      deflated_ = true;
      frame_[0] = uint8_t(adler_ >> 24);
      frame_[1] = uint8_t(adler_ >> 16);
      frame_[2] = uint8_t(adler_ >> 8);
      frame_[3] = uint8_t(adler_);
      frameAt_ = 0;
      frameSize_ = 4;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      failed_ = true;
      return -1;
    }
  }
  if (deflated_) {
    takeFrame();  // the trailer, as far as it fits
    ended_ = frameAt_ == frameSize_;
  }
  return int64_t(given);
}

}  // namespace Korvalis::ZEL
