// The zlib streams of compressed transfers, framed by the library itself:
// its checksum against zlib's, what it sends read by zlib (as any peer
// reads it), what zlib sends read by it, in pieces of any size, and the
// streams it must refuse.

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "platform/zelnet/adler32.h"
#include "platform/zelnet/transferdeflater.h"
#include "platform/zelnet/transferinflater.h"

using namespace Korvalis::ZEL;

namespace {

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = uint8_t(rng());
  return v;
}

std::vector<uint8_t> text(size_t n) {
  static const char* const words[] = {"gain ", "mute ", "delay ", "limit "};
  std::mt19937 rng(3);
  std::vector<uint8_t> v;
  while (v.size() < n)
    for (const char* c = words[rng() % 4]; *c; ++c) v.push_back(uint8_t(*c));
  v.resize(n);
  return v;
}

// The stream the deflater makes of data, asked for room bytes at a time.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& data, size_t room) {
  TransferDeflater deflater;
  EXPECT_TRUE(deflater.ready());
  size_t read = 0;
  std::vector<uint8_t> out;
  std::vector<uint8_t> piece(room);
  while (!deflater.ended()) {
    const int64_t n = deflater.produce(piece.data(), room, [&](uint8_t* dst, size_t max) {
      const size_t k = std::min(max, data.size() - read);
      std::copy(data.begin() + long(read), data.begin() + long(read + k), dst);
      read += k;
      return int64_t(k);
    });
    EXPECT_GE(n, 0);
    if (n < 0) break;
    out.insert(out.end(), piece.begin(), piece.begin() + n);
    if (!deflater.ended()) {
      EXPECT_EQ(size_t(n), room);  // short only at the end
    }
  }
  return out;
}

// What the inflater makes of stream given in pieces of piece bytes; false
// when it refused a piece or did not complete.
bool inflated(const std::vector<uint8_t>& stream, size_t piece, std::vector<uint8_t>& out) {
  TransferInflater inflater;
  out.clear();
  for (size_t at = 0; at < stream.size(); at += piece) {
    const size_t n = std::min(piece, stream.size() - at);
    if (!inflater.take(stream.data() + at, n, [&](const uint8_t* p, size_t k) {
          out.insert(out.end(), p, p + k);
          return true;
        }))
      return false;
  }
  return inflater.complete();
}

}  // namespace

TEST(Adler32, MatchesZlibAtEverySizeAndAlignment) {
  const std::vector<uint8_t> random = noise(300000, 1);
  const std::vector<uint8_t> full(300000, 0xFF);  // the largest sums
  for (const auto* data : {&random, &full})
    for (size_t size : {0u, 1u, 31u, 32u, 33u, 2047u, 2048u, 2049u, 5552u, 65536u, 299990u})
      for (size_t offset : {0u, 1u, 7u}) {
        const uint8_t* p = data->data() + offset;
        EXPECT_EQ(updateAdler32(1, p, size), adler32(1, p, uInt(size))) << size << " " << offset;
        const uint32_t partway = uint32_t(adler32(1, data->data(), 1000));
        EXPECT_EQ(updateAdler32(partway, p, size), adler32(partway, p, uInt(size))) << size << " " << offset;
      }
}

TEST(TransferStreams, WhatTheDeflaterSendsZlibReadsAndTheReverse) {
  for (const std::vector<uint8_t>& data : {text(300000), noise(200000, 2), std::vector<uint8_t>()}) {
    for (size_t room : {1u, 3u, 4096u}) {
      const std::vector<uint8_t> stream = deflated(data, room);
      std::vector<uint8_t> back(data.size() + 1);
      uLongf length = uLongf(back.size());
      ASSERT_EQ(uncompress(back.data(), &length, stream.data(), uLong(stream.size())), Z_OK) << room;
      back.resize(length);
      EXPECT_TRUE(back == data) << room;
      std::vector<uint8_t> mine;
      EXPECT_TRUE(inflated(stream, room == 1 ? 1 : 777, mine));
      EXPECT_TRUE(mine == data);
    }
    // zlib's own stream at its default level (another header) reads the same.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> zlibStream(size);
    ASSERT_EQ(compress2(zlibStream.data(), &size, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    zlibStream.resize(size);
    std::vector<uint8_t> mine;
    EXPECT_TRUE(inflated(zlibStream, 5, mine));
    EXPECT_TRUE(mine == data);
  }
}

TEST(TransferStreams, TheInflaterRefusesBrokenStreams) {
  const std::vector<uint8_t> data = text(50000);
  const std::vector<uint8_t> good = deflated(data, 4096);
  std::vector<uint8_t> out;
  ASSERT_TRUE(inflated(good, 4096, out));

  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
  };
  std::vector<Case> cases;
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> s = good;
    s[at] = value;
    return s;
  };
  cases.push_back({"checksum", changed(good.size() - 1, uint8_t(good.back() ^ 1))});
  cases.push_back({"not deflate", changed(0, 0x79)});
  cases.push_back({"header check", changed(1, 0x02)});
  cases.push_back({"preset dictionary", {0x78, 0xBB, 0x00}});  // a valid check, but a dictionary
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  cases.push_back({"a byte after the end", trailing});
  cases.push_back({"no trailer", std::vector<uint8_t>(good.begin(), good.end() - 4)});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))});
  cases.push_back({"garbage data", changed(2, 0xFF)});
  for (const Case& c : cases) {
    for (size_t piece : {1u, 4096u}) EXPECT_FALSE(inflated(c.stream, piece, out)) << c.what << " " << piece;
  }

  // A sink that refuses stops the stream, and the stream stays stopped.
  TransferInflater inflater;
  EXPECT_FALSE(inflater.take(good.data(), good.size(), [](const uint8_t*, size_t) { return false; }));
  EXPECT_FALSE(inflater.take(good.data(), 1, [](const uint8_t*, size_t) { return true; }));
  EXPECT_FALSE(inflater.complete());
}
