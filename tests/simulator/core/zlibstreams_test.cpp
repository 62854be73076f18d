/*
 * Runs sample bytes through the codec, the compressor and decompressor streams and the free
 * functions, and compares the results with the output of the system's zlib or with the short fixed
 * vectors for "abc". A positive window size of 15 selects the zlib format with header and
 * checksum, while -15 selects raw deflate data, so both ends of a round trip must use the same
 * sign. The later tests cover what must fail: damaged input, output above the limit and a target
 * that is too small. After several of these failures the same object is used again, because an
 * error must not spoil the next call.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/io/memorystream.h"
#include "simulator/core/zlib/zlibcodec.h"
#include "simulator/core/zlib/zlibcompressorstream.h"
#include "simulator/core/zlib/zlibdecompressorstream.h"

using namespace Core::Portable;
using Core::IO::MemoryStream;

namespace {

// Copies from the start of the block for the full length, so the result does not depend on the
// stream's current position.
std::vector<unsigned char> bytesOf(const MemoryStream& stream) {
  const unsigned char* data = static_cast<const unsigned char*>(stream.getData());
  return std::vector<unsigned char>(data, data + stream.getLength());
}

// Compressible but not trivial: text-like runs with pseudo-random noise,
// larger than zlib's 32 KB output pieces.
std::vector<unsigned char> sampleData(size_t size) {
  std::vector<unsigned char> data(size);
  // The fixed seed makes every run produce the same bytes, and the unsigned multiplication wraps
  // at 32 bits by definition.
  uint32_t state = 12345;
  for (size_t i = 0; i < size; i++) {
    state = state * 1103515245u + 12345u;
    // Of every 192 bytes the first 64 are noise and the other 128 are letters: at i = 64 the block
    // index is 1, and 64 % 17 = 13 gives 'n'.
    data[i] = (i / 64) % 3 == 0 ? static_cast<unsigned char>(state >> 24) : static_cast<unsigned char>('a' + i % 17);
  }
  return data;
}

// What the system's zlib makes of the same data with the same settings.
std::vector<unsigned char> systemDeflate(const std::vector<unsigned char>& input, int windowBits) {
  z_stream z;
  // Zeroed allocator fields make zlib use its own malloc and free; deflateInit2 reads them, so
  // they must be set first.
  std::memset(&z, 0, sizeof(z));
  // Level 1 is what the codec's fraction 0.1 scales to. Any other level, memory level or strategy
  // here could change the bytes and break the exact comparisons.
  EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream, since the bound depends on its settings. With that
  // much room a single Z_FINISH call can complete the data.
  std::vector<unsigned char> out(deflateBound(&z, input.size()) + 16);
  z.next_in = const_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

const std::vector<unsigned char> kAbcZlib = {0x78, 0x01, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};
// The same five bytes as in the middle of the zlib vector, without its two header bytes and four
// checksum bytes.
const std::vector<unsigned char> kAbcRaw = {0x4B, 0x4C, 0x4A, 0x06, 0x00};

}  // namespace

TEST(ZlibStreams, CompressesAbcExactly) {
  ZlibCodec codec(0.1f, 15);
  MemoryStream out(16384);
  ASSERT_TRUE(codec.compress(&out, "abc", 3));
  EXPECT_EQ(bytesOf(out), kAbcZlib);
  // The codec leaves the target at its start, ready to be read without a seek.
  EXPECT_EQ(out.tell(), 0);

  ZlibCodec raw(0.1f, -15);
  MemoryStream rawOut;
  ASSERT_TRUE(raw.compress(&rawOut, "abc", 3));
  EXPECT_EQ(bytesOf(rawOut), kAbcRaw);
}

TEST(ZlibStreams, MatchesSystemZlibByteForByte) {
  initializeZlibContexts();
  std::vector<unsigned char> input = sampleData(300000);
  for (int windowBits : {15, -15}) {
    SCOPED_TRACE(windowBits);
    std::vector<unsigned char> expected = systemDeflate(input, windowBits);

    // The codec twice: the second call proves the reset between uses.
    ZlibCodec codec(0.1f, windowBits);
    for (int round = 0; round < 2; round++) {
      MemoryStream out(16384);
      ASSERT_TRUE(codec.compress(&out, input.data(), static_cast<int>(input.size())));
      EXPECT_EQ(bytesOf(out), expected);
    }

    // Written in odd pieces through a stream, finished by its destructor.
    MemoryStream pieces;
    {
      // The inner scope matters: the output is complete only after the destructor has run, and the
      // target must outlive the stream.
      ZlibCompressorStream stream(0.1f, &pieces, windowBits);
      for (size_t offset = 0; offset < input.size(); offset += 7777) {
        // The last piece is shorter: 38 writes of 7777 bytes cover 295526, which leaves 4474.
        int n = static_cast<int>(std::min<size_t>(7777, input.size() - offset));
        ASSERT_EQ(stream.write(input.data() + offset, n), n);
      }
    }
    EXPECT_EQ(bytesOf(pieces), expected);

    // And back.
    MemoryStream back;
    ASSERT_TRUE(decompressToStream(&back, expected.data(), static_cast<int>(expected.size()), windowBits));
    EXPECT_EQ(bytesOf(back), input);
    EXPECT_EQ(back.tell(), 0);
  }

  // compressToStream on the main thread and on another thread give the same bytes.
  std::vector<unsigned char> expected = systemDeflate(input, 15);
  MemoryStream mainOut;
  // This function takes neither level nor window size; the comparison holds it to level 1 and the
  // zlib format.
  ASSERT_TRUE(compressToStream(&mainOut, input.data(), static_cast<int>(input.size())));
  EXPECT_EQ(bytesOf(mainOut), expected);
  MemoryStream otherOut, otherBack;
  // The results are kept in flags and checked after the join, which also makes the other thread's
  // writes visible here.
  bool otherOk = false, otherBackOk = false;
  std::thread other([&] {
    otherOk = compressToStream(&otherOut, input.data(), static_cast<int>(input.size()));
    otherBackOk = decompressToStream(&otherBack, expected.data(), static_cast<int>(expected.size()), 15);
  });
  other.join();
  EXPECT_TRUE(otherOk);
  EXPECT_EQ(bytesOf(otherOut), expected);
  EXPECT_TRUE(otherBackOk);
  EXPECT_EQ(bytesOf(otherBack), input);
}

TEST(ZlibStreams, DecompressFailures) {
  initializeZlibContexts();
  struct Case {
    const char* what;
    std::vector<unsigned char> input;
    int windowBits;
  };
  std::vector<unsigned char> trailing = kAbcZlib;
  trailing.push_back(0x00);
  std::vector<unsigned char> badChecksum = kAbcZlib;
  // Flips the lowest bit of the final checksum byte, 0x27 to 0x26; the compressed data itself
  // stays intact.
  badChecksum.back() ^= 1;
  const Case cases[] = {
      {"zlib header read as raw data", kAbcZlib, -15},
      {"truncated stream", std::vector<unsigned char>(kAbcZlib.begin(), kAbcZlib.begin() + 6), 15},
      {"bytes after the end of the stream", trailing, 15},
      {"wrong checksum", badChecksum, 15},
      {"not compressed at all", {'h', 'e', 'l', 'l', 'o'}, 15},
  };
  // Shared by the loop on purpose, so that state left behind by one failure would show in the next
  // call.
  ZlibCodec codec(0.1f, 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStream out;
    EXPECT_FALSE(decompressToStream(&out, c.input.data(), static_cast<int>(c.input.size()), c.windowBits));
    // SCOPED_TRACE applies to the thread that set it, so a failure reported from inside this
    // thread does not name the case.
    std::thread other([&] {
      MemoryStream otherOut;
      EXPECT_FALSE(decompressToStream(&otherOut, c.input.data(), static_cast<int>(c.input.size()), c.windowBits));
    });
    other.join();
    // The codec was built for the zlib format, so the raw case does not apply to it.
    if (c.windowBits == 15) {
      // A failure leaves the cached codec usable for the next call.
      MemoryStream bad;
      EXPECT_FALSE(codec.decompress(&bad, c.input.data(), static_cast<int>(c.input.size())));
      MemoryStream good;
      ASSERT_TRUE(codec.decompress(&good, kAbcZlib.data(), static_cast<int>(kAbcZlib.size())));
      EXPECT_EQ(std::string(static_cast<const char*>(good.getData()), good.getLength()), "abc");
      EXPECT_EQ(good.tell(), 0);
    }
  }
}

TEST(ZlibStreams, InflatedOutputIsCapped) {
  // 16 MiB inflate fine; one byte more is a clear failure, not a huge block.
  std::vector<unsigned char> zeros(ZlibDecompressorStream::kMaxOutput + 1, 0);
  MemoryStream packed(1 << 20);
  ASSERT_TRUE(compressToStream(&packed, zeros.data(), static_cast<int>(zeros.size())));
  MemoryStream out(1 << 22);
  EXPECT_FALSE(decompressToStream(&out, packed.getData(), packed.getLength(), 15));
  // A refused call may leave partial output behind, but not more than the limit.
  EXPECT_LE(out.getLength(), ZlibDecompressorStream::kMaxOutput);

  MemoryStream packedExact(1 << 20);
  ASSERT_TRUE(compressToStream(&packedExact, zeros.data(), static_cast<int>(zeros.size() - 1)));
  MemoryStream exact(1 << 22);
  EXPECT_TRUE(decompressToStream(&exact, packedExact.getData(), packedExact.getLength(), 15));
  EXPECT_EQ(exact.getLength(), ZlibDecompressorStream::kMaxOutput);
}

TEST(ZlibStreams, StreamInterface) {
  MemoryStream out;
  ZlibCompressorStream compressor(0.1f, &out, 15);
  // A null target is accepted here because this decompressor is never written to.
  ZlibDecompressorStream decompressor(nullptr, 15);
  char buffer[4];
  EXPECT_EQ(compressor.read(buffer, 4), -1);
  EXPECT_EQ(decompressor.read(buffer, 4), -1);
  EXPECT_EQ(compressor.getBufferProvider(), nullptr);
  EXPECT_EQ(compressor.write("0123456789", 10), 10);
  // The position counts the uncompressed bytes taken in, not the compressed bytes passed on.
  EXPECT_EQ(compressor.tell(), 10);
  // Seeking does not move the stream; it just answers the current position.
  EXPECT_EQ(compressor.seek(0, 0), 10);
  EXPECT_EQ(compressor.write(nullptr, -1), -1);

  EXPECT_EQ(compressor.reset(), Z_OK);
  EXPECT_EQ(compressor.tell(), 0);

  // The level fraction is scaled to 0..9, halves away from zero.
  EXPECT_EQ(ZlibCompressorStream::levelFromFraction(0.f), 0);
  EXPECT_EQ(ZlibCompressorStream::levelFromFraction(0.1f), 1);
  // 0.5 * 9 = 4.5 becomes 5, where rounding halves to even would give 4.
  EXPECT_EQ(ZlibCompressorStream::levelFromFraction(0.5f), 5);
  EXPECT_EQ(ZlibCompressorStream::levelFromFraction(1.f), 9);
}

TEST(ZlibStreams, RefusedOutputFailsTheCall) {
  // A stream over a fixed 4-byte block cannot take 11 bytes.
  unsigned char block[4];
  MemoryStream small(block, 4);
  EXPECT_TRUE(small.setLength(0));
  ZlibCodec codec(0.1f, 15);
  EXPECT_FALSE(codec.compress(&small, "abc", 3));
  MemoryStream out;
  // The same codec must work again after its target refused the bytes.
  EXPECT_TRUE(codec.compress(&out, "abc", 3));
  EXPECT_EQ(bytesOf(out), kAbcZlib);
}

TEST(ZlibStreams, DecompressorStreamStopsAtTheEnd) {
  // Input continuing after the end of the data fails the write instead of
  // looping; the stream keeps what it inflated.
  MemoryStream out;
  ZlibDecompressorStream stream(&out, 15);
  std::vector<unsigned char> twice = kAbcZlib;
  twice.insert(twice.end(), kAbcZlib.begin(), kAbcZlib.end());
  // The write fails as a whole although its first 11 of 22 bytes were a complete stream, so -1
  // does not mean that nothing reached the target.
  EXPECT_EQ(stream.write(twice.data(), static_cast<int>(twice.size())), -1);
  EXPECT_EQ(std::string(static_cast<const char*>(out.getData()), out.getLength()), "abc");
  EXPECT_TRUE(stream.isBroken());
  // Clears the broken state but leaves the target alone, which is why the next output is appended
  // and the final text is "abcabc".
  EXPECT_EQ(stream.reset(), Z_OK);
  EXPECT_EQ(stream.write(kAbcZlib.data(), static_cast<int>(kAbcZlib.size())), static_cast<int>(kAbcZlib.size()));
  EXPECT_TRUE(stream.finish());
  EXPECT_EQ(std::string(static_cast<const char*>(out.getData()), out.getLength()), "abcabc");
}
