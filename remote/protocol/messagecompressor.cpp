#include "remote/protocol/messagecompressor.h"

#include <memory>
#include <new>

namespace {

/// zlib counts in 32-bit units; larger inputs go in slices.
constexpr size_t kSlice = 1u << 30;
/// Output grows by doubling from here, so a large body is copied a few
/// times, not once per fixed step.
constexpr size_t kFirstOutput = 8192;
/// The most a body's output is held while it is inflated: beyond it the
/// rest is only counted, in slices of kCountingSlice.
constexpr size_t kHeldWhileCounting = 1u << 20;
constexpr size_t kCountingSlice = 1u << 14;

}  // namespace

MessageCompressor* MessageCompressor::current() {
  thread_local std::unique_ptr<MessageCompressor> compressor;
  if (!compressor) {
    compressor.reset(new (std::nothrow) MessageCompressor);
    if (compressor && !compressor->ready()) compressor.reset();
  }
  return compressor.get();
}

MessageCompressor::MessageCompressor() {
  inflaterReady_ = inflateInit2(&inflater_, 15) == Z_OK;
  deflaterReady_ = deflateInit2(&deflater_, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

MessageCompressor::~MessageCompressor() {
  if (inflaterReady_) inflateEnd(&inflater_);
  if (deflaterReady_) deflateEnd(&deflater_);
}

bool MessageCompressor::deflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  if (deflateReset(&deflater_) != Z_OK) return false;
  try {
    out.resize(deflateBound(&deflater_, static_cast<uLong>(size < kSlice ? size : kSlice)) + 64);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t written = 0;
  size_t consumed = 0;
  for (;;) {
    const size_t slice = size - consumed < kSlice ? size - consumed : kSlice;
    const bool last = consumed + slice == size;
    deflater_.next_in = const_cast<Bytef*>(data + consumed);
    deflater_.avail_in = static_cast<uInt>(slice);
    int result;
    do {
      if (written == out.size()) {
        try {
          out.resize(out.size() * 2);
        } catch (const std::bad_alloc&) {
          return false;
        }
      }
      const size_t room = out.size() - written < kSlice ? out.size() - written : kSlice;
      deflater_.next_out = out.data() + written;
      deflater_.avail_out = static_cast<uInt>(room);
      result = ::deflate(&deflater_, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) return false;
      written += room - deflater_.avail_out;
    } while (last ? result != Z_STREAM_END : deflater_.avail_in > 0);
    consumed += slice;
    if (last) break;
  }
  out.resize(written);
  return true;
}

bool MessageCompressor::inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  size_t total = 0;
  const Inflated first = inflateInto(data, size, limit < kHeldWhileCounting ? limit : kHeldWhileCounting, &out, total);
  if (first == Inflated::kEnded) return true;
  if (first == Inflated::kMalformed || limit <= kHeldWhileCounting) return false;
  // Larger than what is held while inflating: count the rest without keeping
  // it, so a body that only claims to be small (a stream of a few kilobytes
  // inflating to many megabytes) is refused having held little and copied
  // nothing. One that ends within the limit is inflated again, once, into
  // its exact size.
  total = 0;
  if (inflateInto(data, size, limit, nullptr, total) != Inflated::kEnded) return false;
  try {
    out.resize(total);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t again = 0;
  return inflateInto(data, size, total, &out, again) == Inflated::kEnded && again == total;
}

MessageCompressor::Inflated MessageCompressor::inflateInto(const uint8_t* data, size_t size, size_t limit,
                                                           std::vector<uint8_t>* out, size_t& total) {
  if (inflateReset(&inflater_) != Z_OK) return Inflated::kMalformed;
  // A reset keeps the input of the last body; a body that failed may have
  // left some.
  inflater_.next_in = nullptr;
  inflater_.avail_in = 0;
  uint8_t scratch[kCountingSlice];
  size_t written = 0;
  size_t consumed = 0;
  for (;;) {
    if (inflater_.avail_in == 0 && consumed < size) {
      const size_t slice = size - consumed < kSlice ? size - consumed : kSlice;
      inflater_.next_in = const_cast<Bytef*>(data + consumed);
      inflater_.avail_in = static_cast<uInt>(slice);
      consumed += slice;
    }
    uint8_t* into = scratch;
    size_t room = sizeof scratch;
    if (out) {
      if (written == out->size()) {
        // One byte beyond the limit tells a body that is too large.
        if (written > limit) return Inflated::kTooLarge;
        size_t grow = out->empty() ? kFirstOutput : out->size() * 2;
        if (grow > limit + 1) grow = limit + 1;
        try {
          // Reserved first: resize alone may double the capacity, holding
          // twice the limit.
          out->reserve(grow);
          out->resize(grow);
        } catch (const std::bad_alloc&) {
          return Inflated::kMalformed;
        }
      }
      into = out->data() + written;
      room = out->size() - written < kSlice ? out->size() - written : kSlice;
    }
    inflater_.next_out = into;
    inflater_.avail_out = static_cast<uInt>(room);
    const int result = ::inflate(&inflater_, Z_NO_FLUSH);
    const size_t made = room - inflater_.avail_out;
    written += made;
    total += made;
    if (written > limit) return Inflated::kTooLarge;
    if (result == Z_STREAM_END) break;
    // No progress with all input given: the stream ends early.
    if (result == Z_BUF_ERROR && inflater_.avail_in == 0 && consumed == size) return Inflated::kMalformed;
    if (result != Z_OK && result != Z_BUF_ERROR) return Inflated::kMalformed;
  }
  // Bytes after the end of the stream make the body malformed.
  if (inflater_.avail_in != 0 || consumed != size) return Inflated::kMalformed;
  if (out) out->resize(written);
  return Inflated::kEnded;
}
