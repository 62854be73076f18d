// The receiving side of a compressed file transfer: reads one zlib stream
// (any zlib header without a preset dictionary, a window of at most 32 KB,
// the Adler-32 trailer) as its bytes arrive and hands on what they inflate
// to. zlib inflates raw and this class checks the header and the trailer
// itself, the checksum with adler32.h rather than zlib's own loop.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Korvalis::ZEL {

class TransferInflater {
 public:
  // Takes size inflated bytes at data; false to stop the stream.
  using Sink = std::function<bool(const uint8_t* data, size_t size)>;

  // Owns its zlib state. ready() is false when zlib could not start.
  TransferInflater();
  ~TransferInflater();
  TransferInflater(const TransferInflater&) = delete;
  TransferInflater& operator=(const TransferInflater&) = delete;

  bool ready() const { return ready_; }

  // Takes the next size bytes of the stream and gives sink what they
  // inflate to. False (then and for every later call) for a malformed
  // header or stream, a checksum that does not match, any byte after the
  // trailer, or a sink that refused.
  bool take(const uint8_t* data, size_t size, const Sink& sink);
  // True once the whole stream, its trailer checked, was taken.
  bool complete() const { return trailerAt_ == 4 && !failed_; }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }

  z_stream z_{};
  bool ready_ = false;
  bool failed_ = false;
  bool inflated_ = false;  // the deflate data ended; the trailer follows
  uint8_t header_[2] = {};
  size_t headerAt_ = 0;
  uint8_t trailer_[4] = {};
  size_t trailerAt_ = 0;
  uint32_t adler_ = 1;
};

}  // namespace Korvalis::ZEL
