// The level at which a compressed file transfer deflates, chosen block by
// block so that compression is used only where it makes the transfer
// faster: the fastest level, or stored blocks (level 0) that cost little
// more than a plain transfer. The stream stays one zlib stream either way,
// so the receiver reads it as before.
//
// A block is the input taken at one beforeInput(). For each block the
// sender's time is measured: the wall time from its start to the next
// block's, and the part of it spent in deflate(). Summed over the recent
// blocks (halved every 8 MB, so that the figures follow a link or data that
// changes) they give
//   c  the deflate time per input byte of the compressed blocks,
//   g  the share of the bytes deflating saves (1 - output / input), and
//   s  the rest of the sender's time per output byte, in either kind of
//      block: sending it and waiting for the link and the receiver.
// Deflating saves time when c < g * s: what the link no longer carries
// outweighs what deflating costs (counted as if the sender deflated and sent
// in turn; where the two overlap, compressing pays a little more). On
// loopback s is a few nanoseconds and the fastest level costs more than it
// saves; on a 100 Mbit/s link s is 80 and compressible data pays. While
// stored blocks win, one block in kProbeEvery is deflated to measure c and g
// again. Data that does not shrink (media, archives) is stored regardless.
#pragma once

#include <zlib.h>

#include <chrono>
#include <cstdint>

namespace Korvalis::ZEL {

class DeflateLevel {
 public:
  // The level when compressing: a transfer is there to save time, not space.
  static constexpr int kLevel = Z_BEST_SPEED;
  // A block whose output is at least this share of its input (in percent)
  // does not shrink.
  static constexpr unsigned long kNoGainPercent = 98;
  static constexpr int kProbeEvery = 64;

  // Monotonic nanoseconds; tests give a clock of their own.
  using Clock = int64_t (*)();
  static int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  explicit DeflateLevel(Clock clock = &steadyNanoseconds) : clock_(clock) {}

  // Call whenever z has taken all its input and more is to come, before it
  // gets the next block. False: give it the block now. True: this call used
  // output room to move z to a new level (zlib first finishes what it holds
  // at the old one); call again, once there is room, before giving it more.
  bool beforeInput(z_stream& z) {
    if (!judged_) {
      judge(z);
      judged_ = true;
    }
    if (wanted_ != level_) {
      const uInt room = z.avail_out;
      const int64_t start = clock_();
      const int result = deflateParams(&z, wanted_, Z_DEFAULT_STRATEGY);
      busy_ += clock_() - start;
      if (result == Z_OK)
        level_ = wanted_;
      else if (result == Z_BUF_ERROR && z.avail_out != room)
        return true;
      // Otherwise the level stays for this block; the next one tries again.
    }
    judged_ = false;
    inAtStart_ = z.total_in;
    outAtStart_ = z.total_out;
    blockStart_ = clock_();
    busy_ = 0;
    return false;
  }

  // deflate() on z, its time counted against the block.
  int deflate(z_stream& z, int flush) {
    const int64_t start = clock_();
    const int result = ::deflate(&z, flush);
    busy_ += clock_() - start;
    return result;
  }

  // The level of the block now being deflated.
  int level() const { return level_; }

 private:
  // Figures summed over the recent blocks: halved once they pass this many
  // bytes, so that they follow a link or data that changes.
  static constexpr double kHistoryBytes = 8.0 * 1024 * 1024;

  // The level wanted after the block that ended.
  void judge(const z_stream& z) {
    if (blockStart_ < 0) return;
    const double in = double(z.total_in - inAtStart_), out = double(z.total_out - outAtStart_);
    const double wall = double(clock_() - blockStart_), busy = double(busy_);
    if (in <= 0) return;
    // What a byte of output costs the sender beyond deflating it: sending
    // it, and waiting for the link and the receiver to take it.
    sentTime_ += wall > busy ? wall - busy : 0;
    sentBytes_ += out;
    if (sentBytes_ > kHistoryBytes) {
      sentTime_ /= 2;
      sentBytes_ /= 2;
    }
    // A block that did not shrink says so at once, whatever came before:
    // the data changed, and what deflating it saves starts from this block.
    const bool shrank = level_ == 0 || out * 100 < in * double(kNoGainPercent);
    if (!shrank) deflateTime_ = deflatedIn_ = deflatedOut_ = 0;
    if (level_ != 0) {
      deflateTime_ += busy;
      deflatedIn_ += in;
      deflatedOut_ += out;
      if (deflatedIn_ > kHistoryBytes) {
        deflateTime_ /= 2;
        deflatedIn_ /= 2;
        deflatedOut_ /= 2;
      }
    }
    if (deflatedIn_ <= 0 || sentBytes_ <= 0) return;
    const double gain = 1.0 - deflatedOut_ / deflatedIn_;   // share of the bytes deflating saves
    const double deflateCost = deflateTime_ / deflatedIn_;  // per input byte
    const double sendCost = sentTime_ / sentBytes_;         // per output byte
    const bool pays = shrank && gain * 100 > double(100 - kNoGainPercent) && deflateCost < gain * sendCost;
    if (pays) {
      wanted_ = kLevel;
    } else if (level_ != 0 || wanted_ != 0) {
      wanted_ = 0;
      storedBlocks_ = 0;
    } else if (++storedBlocks_ >= kProbeEvery) {
      wanted_ = kLevel;  // one block to measure deflating again
    }
  }

  Clock clock_;
  int level_ = kLevel;
  int wanted_ = kLevel;
  bool judged_ = false;
  int storedBlocks_ = 0;
  uLong inAtStart_ = 0;
  uLong outAtStart_ = 0;
  int64_t blockStart_ = -1;
  int64_t busy_ = 0;
  double sentTime_ = 0, sentBytes_ = 0;                        // nanoseconds beyond deflate, output bytes
  double deflateTime_ = 0, deflatedIn_ = 0, deflatedOut_ = 0;  // of the compressed blocks
};

}  // namespace Korvalis::ZEL
