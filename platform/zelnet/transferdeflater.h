// The sending side of a compressed file transfer: one zlib stream (zlib
// header, 32 KB window, Adler-32 trailer) made from a source read block by
// block, deflated or stored as DeflateLevel decides. zlib deflates raw and
// this class writes the header and trailer itself, so that the checksum is
// computed once and quickly (adler32.h) rather than by zlib's own loop.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/zelnet/deflatelevel.h"

namespace Korvalis::ZEL {

class TransferDeflater {
 public:
  // Reads up to room bytes of the source into dst: the count, 0 at its end,
  // or -1 on failure.
  using Source = std::function<int64_t(uint8_t* dst, size_t room)>;

  // Owns its zlib state. ready() is false when zlib could not start.
  TransferDeflater();
  ~TransferDeflater();
  TransferDeflater(const TransferDeflater&) = delete;
  TransferDeflater& operator=(const TransferDeflater&) = delete;

  bool ready() const { return ready_; }

  // Fills up to room bytes of out with the next bytes of the stream, reading
  // from source as it needs: the count (less than room only at the end of the
  // stream), or -1 when the source or zlib failed (and for every later call).
  int64_t produce(uint8_t* out, size_t room, const Source& source);
  // True once the whole stream, trailer included, was produced.
  bool ended() const { return ended_; }

 private:
  z_stream z_{};
  bool ready_ = false;
  bool failed_ = false;
  bool sourceDone_ = false;
  bool deflated_ = false;  // zlib produced all it will
  bool ended_ = false;
  uint32_t adler_ = 1;
  uint8_t frame_[4] = {};  // header or trailer bytes waiting for room
  size_t frameAt_ = 0, frameSize_ = 0;
  std::vector<uint8_t> input_;
  DeflateLevel level_;
};

}  // namespace Korvalis::ZEL
