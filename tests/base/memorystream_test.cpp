/*
 * Checks a byte stream over one contiguous block, which is either the stream's own and grows in
 * steps, or a caller's and keeps its size. The valid length, the position and the block size are
 * tracked apart: reads and seeks stop at the valid length, while writes can push it up to the
 * block size or make an owned block grow. A refused read or write returns -1 and a refused size
 * change returns false, and the tests then confirm that nothing moved. The last test exercises
 * Buffer, which holds the block, on its own.
 */
#include "base/io/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Core::IO::Buffer;
using Core::IO::MemoryStream;

TEST(MemoryStreamTest, WriteSeekReadOnADefaultStream) {
  MemoryStream s;
  EXPECT_EQ(s.write("0123456789", 10), 10);
  EXPECT_EQ(s.getLength(), 10);
  EXPECT_EQ(s.tell(), 10);
  // Ten bytes take one whole default step, so the block size says nothing about how much is valid.
  EXPECT_EQ(s.getBuffer().getSize(), 8192);
  EXPECT_TRUE(s.getBuffer().ownsData());

  EXPECT_EQ(s.seek(-4, Core::IO::kSeekEnd), 6);
  char out[10] = {};
  // Only 4 bytes remain after position 6, so the read is short; at the end it returns 0, which is
  // not an error.
  EXPECT_EQ(s.read(out, 10), 4);
  EXPECT_EQ(std::string(out, 4), "6789");
  EXPECT_EQ(s.read(out, 10), 0);
  EXPECT_EQ(s.getBufferProvider(), &s);
}

TEST(MemoryStreamTest, SeekClampsIn64Bits) {
  MemoryStream s;
  s.write("abcdefgh", 8);
  struct Case {
    std::int64_t offset;
    int mode;
    std::int64_t expected;
  };
  const std::int64_t big = std::int64_t(1) << 32;  // low 32 bits are 0: must not seek to 0
  const Case cases[] = {
      {-5, Core::IO::kSeekSet, 0},
      {8 + 100, Core::IO::kSeekSet, 8},
      {3, Core::IO::kSeekSet, 3},
      {2, Core::IO::kSeekCurrent, 5},
      {-100, Core::IO::kSeekCurrent, 0},
      {big, Core::IO::kSeekSet, 8},
      {big + 2, Core::IO::kSeekSet, 8},
      {-big, Core::IO::kSeekEnd, 0},
      {std::numeric_limits<std::int64_t>::max(), Core::IO::kSeekEnd, 8},
      {std::numeric_limits<std::int64_t>::min(), Core::IO::kSeekEnd, 0},
      {1, 7, 0},  // unknown mode leaves the position
  };
  // The rows share one stream and depend on their order: 3 from the start, then 2 onwards, gives
  // 5. The largest offset from the end would overflow if it were added to the length 8 before
  // clamping.
  for (const Case& c : cases) EXPECT_EQ(s.seek(c.offset, c.mode), c.expected) << c.offset << " mode " << c.mode;
}

TEST(MemoryStreamTest, GrowsInWholeStepsWithASpareStepOnExactMultiples) {
  struct Case {
    int step;
    int bytes;
    // Equals (bytes / step + 1) * step in whole numbers: 20000 / 16384 is 1, so two steps make
    // 32768, and 25 / 10 is 2, so three steps make 30.
    int blockSize;
  };
  const Case cases[] = {{8192, 1, 8192}, {8192, 8191, 8192}, {8192, 8192, 16384}, {16384, 20000, 32768}, {10, 25, 30}};
  for (const Case& c : cases) {
    MemoryStream s(c.step);
    std::string bytes(static_cast<size_t>(c.bytes), 'x');
    ASSERT_EQ(s.write(bytes.data(), c.bytes), c.bytes);
    EXPECT_EQ(s.getBuffer().getSize(), c.blockSize) << c.step << "/" << c.bytes;
  }
  MemoryStream s;
  // An empty write succeeds without allocating a block.
  EXPECT_EQ(s.write("", 0), 0);
  EXPECT_EQ(s.getBuffer().getSize(), 0);
}

TEST(MemoryStreamTest, RefusesNegativeCountsAndNullBuffersBeforeCopying) {
  MemoryStream s;
  s.write("abc", 3);
  EXPECT_EQ(s.write("abc", -1), -1);
  EXPECT_EQ(s.write(nullptr, 4), -1);
  EXPECT_EQ(s.getLength(), 3);
  EXPECT_EQ(s.tell(), 3);

  s.rewind();
  char out[4] = {};
  EXPECT_EQ(s.read(out, -2), -1);
  EXPECT_EQ(s.read(nullptr, 2), -1);
  EXPECT_EQ(s.tell(), 0);

  // A caller's block: a negative count must not turn into an overlong copy either.
  char block[16] = {};
  MemoryStream over(block, sizeof block);
  over.seek(14, Core::IO::kSeekSet);
  // 14 - 100 is below 16, so a test for free room alone would accept this count.
  EXPECT_EQ(over.write("xyz", -100), -1);
  EXPECT_EQ(over.tell(), 14);
}

TEST(MemoryStreamTest, CallersBlockIsReadOverwrittenButNeverGrown) {
  char block[16];
  for (int i = 0; i < 16; i++) block[i] = static_cast<char>('A' + i);
  {
    MemoryStream s(block, sizeof block);
    // A caller's block counts as valid data from the start, unlike a new stream's own block.
    EXPECT_EQ(s.getLength(), 16);
    char out[16];
    EXPECT_EQ(s.read(out, 16), 16);
    EXPECT_EQ(std::memcmp(out, block, 16), 0);

    s.seek(14, Core::IO::kSeekSet);
    // Four bytes at 14 would need 18 of 16. The write is refused whole, without filling the two
    // bytes that fit.
    EXPECT_EQ(s.write("wxyz", 4), -1);
    EXPECT_EQ(block[14], 'O');
    EXPECT_EQ(s.tell(), 14);

    s.seek(2, Core::IO::kSeekSet);
    EXPECT_EQ(s.write("ab", 2), 2);
    EXPECT_FALSE(s.allocate(64));
    EXPECT_FALSE(s.allocate(0));
    EXPECT_EQ(s.getData(), block);
  }  // must not free the caller's block
  EXPECT_EQ(block[2], 'a');
  EXPECT_EQ(block[15], 'P');

  // A null block has length 0 whatever size is claimed for it.
  MemoryStream nothing(nullptr, 12);
  EXPECT_EQ(nothing.getLength(), 0);
  EXPECT_EQ(nothing.write("a", 1), -1);
}

TEST(MemoryStreamTest, DetachHandsOverExactlyTheValidBytes) {
  MemoryStream s;
  s.write("hello", 5);
  Buffer out;
  s.detachBuffer(out);
  // The block was 8192 bytes; the receiver sees just the 5 written ones.
  EXPECT_EQ(out.getSize(), 5);
  EXPECT_TRUE(out.ownsData());
  EXPECT_EQ(std::memcmp(out.getData(), "hello", 5), 0);

  EXPECT_EQ(s.getLength(), 0);
  EXPECT_EQ(s.tell(), 0);
  EXPECT_EQ(s.getData(), nullptr);
  // Once detached, the stream does not start a new block by itself.
  EXPECT_EQ(s.write("x", 1), -1);

  // Detaching into a buffer that already owns a block frees that block (ASan checks the leak).
  MemoryStream again;
  again.write("xy", 2);
  again.detachBuffer(out);
  EXPECT_EQ(out.getSize(), 2);
}

TEST(MemoryStreamTest, SetLengthAndAllocate) {
  MemoryStream s(16);
  s.write("0123456789", 10);
  EXPECT_FALSE(s.setLength(17));
  EXPECT_FALSE(s.setLength(-1));
  // Shortening pulls the position back from 10 to the new end.
  EXPECT_TRUE(s.setLength(4));
  EXPECT_EQ(s.tell(), 4);
  EXPECT_TRUE(s.setLength(16));
  EXPECT_EQ(s.getLength(), 16);

  // An explicit allocation empties the stream, while a refused one leaves the block as it was.
  EXPECT_TRUE(s.allocate(100));
  EXPECT_EQ(s.getBuffer().getSize(), 100);
  EXPECT_EQ(s.getLength(), 0);
  EXPECT_EQ(s.tell(), 0);
  EXPECT_FALSE(s.allocate(-3));
  EXPECT_EQ(s.getBuffer().getSize(), 100);

  // Step 0 turns automatic growth off, so capacity comes from allocate() alone and the ninth byte
  // is refused.
  MemoryStream fixed(0);
  EXPECT_EQ(fixed.write("a", 1), -1);
  EXPECT_TRUE(fixed.allocate(8));
  EXPECT_EQ(fixed.write("abcdefgh", 8), 8);
  EXPECT_EQ(fixed.write("i", 1), -1);
}

TEST(BufferTest, ResizeRules) {
  Buffer owned;
  EXPECT_TRUE(owned.resize(10));
  std::memcpy(owned.getData(), "abcdefghij", 10);
  owned.setReserve(6);
  EXPECT_TRUE(owned.resize(20));
  EXPECT_EQ(std::memcmp(owned.getData(), "abcdefghij", 10), 0);
  EXPECT_EQ(owned.getSize(), 20);
  EXPECT_FALSE(owned.resize(-1));
  // Adding the reserve of 6 to the largest int would overflow, so this has to be refused before
  // the sum is used.
  EXPECT_FALSE(owned.resize(std::numeric_limits<int>::max()));
  EXPECT_EQ(owned.getSize(), 20);
  EXPECT_TRUE(owned.resize(0));
  EXPECT_EQ(owned.getData(), nullptr);

  char block[8];
  Buffer lent(block, 8, false);
  // A lent block can't be resized, only let go of with size 0.
  EXPECT_FALSE(lent.resize(4));
  EXPECT_EQ(lent.getSize(), 8);
  EXPECT_TRUE(lent.resize(0));
  EXPECT_EQ(lent.getData(), nullptr);
}

}  // namespace
