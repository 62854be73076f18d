// The choice between deflating and storing, block by block, on a clock the
// test turns: a sender whose link is fast next to deflating stores its
// blocks (with one probe now and then), one on a slow link deflates
// compressible data, data that does not shrink is stored on any link, and
// whatever was picked the receiver inflates the input byte for byte.

#include "platform/zelnet/deflatelevel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using Korvalis::ZEL::DeflateLevel;

namespace {

// The test's clock: deflating costs its time per byte taken (stored
// blocks a little, deflated ones much more), and the link's time is added
// as the chunks leave.
int64_t linkTime = 0;
int64_t deflateNsPerByte = 0;
constexpr int64_t kStoredNsPerByte = 1;
const z_stream* stream = nullptr;
const DeflateLevel* chooser = nullptr;
uLong counted = 0;
int64_t spent = 0;
int64_t testClock() {
  if (stream && stream->total_in != counted) {
    spent += int64_t(stream->total_in - counted) * (chooser->level() ? deflateNsPerByte : kStoredNsPerByte);
    counted = stream->total_in;
  }
  return linkTime + spent;
}

std::string textLike(size_t n, std::mt19937& rng) {
  static const char* const words[] = {"gain ", "mute ", "delay ", "limit ", "input ", "output "};
  std::string s;
  while (s.size() < n) s += words[rng() % 6];
  s.resize(n);
  return s;
}

std::string noise(size_t n, std::mt19937& rng) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

struct Sent {
  std::vector<int> levels;  // the level of every block
  std::string wire;
};

// Sends data as the transfers do (64 KB blocks in, 4096-byte chunks out):
// deflating costs deflateNs per byte taken, each output byte linkNs on the
// link.
Sent send(const std::string& data, int64_t deflateNs, int64_t linkNs) {
  DeflateLevel level(&testClock);
  z_stream z{};
  linkTime = spent = 0;
  counted = 0;
  deflateNsPerByte = deflateNs;
  stream = &z;
  chooser = &level;
  EXPECT_EQ(deflateInit2(&z, DeflateLevel::kLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Sent sent;
  size_t given = 0;
  bool ended = false;
  while (!ended) {
    unsigned char chunk[4096];
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    while (z.avail_out > 0 && !ended) {
      if (z.avail_in == 0 && given < data.size()) {
        if (level.beforeInput(z)) continue;
        const size_t n = std::min<size_t>(64 * 1024, data.size() - given);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + given));
        z.avail_in = uInt(n);
        given += n;
        sent.levels.push_back(level.level());
      }
      const int rc = level.deflate(z, given == data.size() ? Z_FINISH : Z_NO_FLUSH);
      ended = rc == Z_STREAM_END;
      EXPECT_TRUE(rc == Z_OK || rc == Z_BUF_ERROR || ended) << rc;
    }
    const size_t produced = sizeof chunk - z.avail_out;
    sent.wire.append(reinterpret_cast<char*>(chunk), produced);
    linkTime += linkNs * int64_t(produced);
  }
  deflateEnd(&z);
  stream = nullptr;
  chooser = nullptr;
  return sent;
}

std::string inflated(const std::string& wire) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 15), Z_OK);
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(wire.data()));
  z.avail_in = uInt(wire.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    unsigned char buffer[16384];
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u);  // nothing after the end
  inflateEnd(&z);
  return out;
}

int count(const std::vector<int>& levels, int level) { return int(std::count(levels.begin(), levels.end(), level)); }

}  // namespace

TEST(DeflateLevel, DeflatesOnlyWhereItIsFasterThanSendingPlain) {
  std::mt19937 rng(5);
  const std::string text = textLike(8 * 1024 * 1024, rng);

  // Loopback: a byte takes 3 ns to send, 10 ns to deflate. The first block
  // is deflated, then blocks are stored, with one probe per kProbeEvery.
  const Sent fast = send(text, 10, 3);
  ASSERT_EQ(fast.levels.size(), 128u);
  EXPECT_EQ(fast.levels[0], DeflateLevel::kLevel);
  EXPECT_EQ(fast.levels[1], 0);
  EXPECT_LE(count(fast.levels, DeflateLevel::kLevel), 1 + 128 / DeflateLevel::kProbeEvery);
  EXPECT_GE(count(fast.levels, DeflateLevel::kLevel), 2);  // probed
  EXPECT_GE(fast.wire.size(), text.size() * 9 / 10);
  EXPECT_TRUE(inflated(fast.wire) == text);

  // 100 Mbit/s: 80 ns a byte. Every block is deflated but one at the start,
  // before the link's time shows (the first output stays in zlib).
  const Sent slow = send(text, 10, 80);
  EXPECT_LE(count(slow.levels, 0), 1);
  EXPECT_LT(slow.wire.size(), text.size() / 2);
  EXPECT_TRUE(inflated(slow.wire) == text);
}

TEST(DeflateLevel, DataThatStopsShrinkingIsStoredOnAnyLinkUntilAProbeFindsItShrinkingAgain) {
  std::mt19937 rng(9);
  // 32 blocks of text, 16 of noise, 96 of text.
  const std::string data = textLike(2 * 1024 * 1024, rng) + noise(1024 * 1024, rng) + textLike(6 * 1024 * 1024, rng);
  const Sent slow = send(data, 10, 80);
  ASSERT_EQ(slow.levels.size(), 144u);
  auto levels = [&](size_t from, size_t to) {
    return std::vector<int>(slow.levels.begin() + long(from), slow.levels.begin() + long(to));
  };
  EXPECT_LE(count(levels(0, 32), 0), 1);  // as above
  // The noise is stored once a block of it came out of zlib (zlib still
  // held text output when the first one ended).
  const size_t stored = size_t(std::find(slow.levels.begin() + 32, slow.levels.end(), 0) - slow.levels.begin());
  EXPECT_LE(stored, 34u);
  // The text after it is stored until the next probe, deflated from then on.
  const size_t probe = stored + DeflateLevel::kProbeEvery;
  ASSERT_LT(probe, slow.levels.size());
  EXPECT_EQ(count(levels(stored, probe), DeflateLevel::kLevel), 0);
  EXPECT_EQ(count(levels(probe, slow.levels.size()), 0), 0);
  EXPECT_TRUE(inflated(slow.wire) == data);
}
