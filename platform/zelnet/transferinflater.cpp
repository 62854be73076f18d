/*
 * Turns a zlib stream arriving in pieces of any size into inflated bytes for a sink. take passes
 * through header, raw deflate data and trailer in turn, and its counters persist between calls, so
 * a piece may end inside any of them.
 */
#include "platform/zelnet/transferinflater.h"

#include "platform/zelnet/adler32.h"

namespace Korvalis::ZEL {

TransferInflater::TransferInflater() {
  ready_ = inflateInit2(&z_, -15) == Z_OK;
  failed_ = !ready_;
}

TransferInflater::~TransferInflater() {
  if (ready_) inflateEnd(&z_);
}

bool TransferInflater::take(const uint8_t* data, size_t size, const Sink& sink) {
  if (failed_) return false;
  while (size > 0 && headerAt_ < 2) {
    header_[headerAt_++] = *data++;
    --size;
    if (headerAt_ == 2) {
      // For example 0x78 0x01 passes: method 8, window code 7, 0x7801 = 30721 = 31 * 991, and bit
      // 0x20 clear.
      const unsigned cmf = header_[0], flg = header_[1];
      // Deflate with a window of at most 32 KB, a valid check, no dictionary.
      if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0) return fail();
    }
  }
  uint8_t buffer[16384];
  while (size > 0 && !inflated_) {
    z_.next_in = const_cast<Bytef*>(data);
    // avail_in is narrower than size_t on 64-bit hosts, so a huge piece goes in by steps of at
    // most 1 GiB.
    z_.avail_in = uInt(size > 0x40000000 ? 0x40000000 : size);
    const uInt offered = z_.avail_in;
    z_.next_out = buffer;
    z_.avail_out = sizeof buffer;
    const int result = inflate(&z_, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return fail();
    const size_t produced = sizeof buffer - z_.avail_out;
    const size_t used = offered - z_.avail_in;
    data += used;
    size -= used;
    if (produced > 0) {
      adler_ = updateAdler32(adler_, buffer, produced);
      if (!sink(buffer, produced)) return fail();
    }
    if (result == Z_STREAM_END) inflated_ = true;
    if (result == Z_BUF_ERROR && produced == 0 && used == 0) return fail();  // no progress with input and room
  }
  // Bytes are left here only once the deflate data has ended, since the loop above otherwise runs
  // until size is 0.
  while (size > 0) {
    if (trailerAt_ == 4) return fail();  // nothing may follow the stream
    trailer_[trailerAt_++] = *data++;
    --size;
    if (trailerAt_ == 4) {
      // Most significant byte first: 00 00 00 01 gives 1, the starting adler_ and so the checksum
      // of empty data.
      const uint32_t expected =
          (uint32_t(trailer_[0]) << 24) | (uint32_t(trailer_[1]) << 16) | (uint32_t(trailer_[2]) << 8) | trailer_[3];
      if (expected != adler_) return fail();
    }
  }
  return true;
}

}  // namespace Korvalis::ZEL
