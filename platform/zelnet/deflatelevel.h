// The level at which a compressed file transfer deflates, chosen block by
// block: the fastest level while the data shrinks, stored blocks (level 0)
// while it does not, with one block at the fastest level again every
// kProbeEvery blocks to notice data that shrinks again. Data that does not
// shrink (media, firmware images, archives) then costs little more than a
// plain transfer, and the stream stays one zlib stream either way.
#pragma once

#include <zlib.h>

namespace Korvalis::ZEL {

class DeflateLevel {
 public:
  // The fastest level: a transfer is there to save time, not space.
  static constexpr int kLevel = Z_BEST_SPEED;
  // A block whose output is at least this share of its input (in percent)
  // does not shrink.
  static constexpr unsigned long kNoGainPercent = 98;
  static constexpr int kProbeEvery = 64;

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
      const int result = deflateParams(&z, wanted_, Z_DEFAULT_STRATEGY);
      if (result == Z_OK)
        level_ = wanted_;
      else if (result == Z_BUF_ERROR && z.avail_out != room)
        return true;
      // Otherwise the level stays for this block; the next one tries again.
    }
    judged_ = false;
    inAtStart_ = z.total_in;
    outAtStart_ = z.total_out;
    return false;
  }

 private:
  // The level wanted after the block that ended.
  void judge(const z_stream& z) {
    const uLong in = z.total_in - inAtStart_, out = z.total_out - outAtStart_;
    if (in == 0) return;
    if (wanted_ != 0 && out * 100 >= in * kNoGainPercent) {
      wanted_ = 0;
      storedBlocks_ = 0;
    } else if (wanted_ == 0 && ++storedBlocks_ >= kProbeEvery) {
      wanted_ = kLevel;
    }
  }

  int level_ = kLevel;
  int wanted_ = kLevel;
  bool judged_ = false;
  int storedBlocks_ = 0;
  uLong inAtStart_ = 0;
  uLong outAtStart_ = 0;
};

}  // namespace Korvalis::ZEL
