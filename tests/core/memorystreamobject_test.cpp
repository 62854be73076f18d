/*
 * Drives the memory stream in its two modes: over a buffer of its own, which is allocated as data
 * is written, and over a block supplied by the caller, whose size is fixed. Position, length and
 * buffer size are separate values, and the calls build on the position left by the ones before.
 */
#include "core/storage/memorystreamobject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/object/objectreference.h"

namespace {

TEST(MemoryStreamObject, GrowsAndClampsItsPosition) {
  auto stream = makeObject<MemoryStreamObject>();
  const char ten[] = "0123456789";
  EXPECT_EQ(stream->write(ten, 10), 10);
  EXPECT_EQ(stream->getLength(), 10);
  EXPECT_EQ(stream->tell(), 10);
  EXPECT_EQ(stream->getStream().getBuffer().getSize(), 8192);
  // Mode 2 counts from the end, so 10 - 4 = 6 and the read of 10 below gets only the 4 bytes left.
  EXPECT_EQ(stream->seek(-4, 2), 6);
  char out[16] = {};
  EXPECT_EQ(stream->read(out, 10), 4);
  EXPECT_EQ(std::memcmp(out, "6789", 4), 0);
  EXPECT_EQ(stream->read(out, 10), 0);
  EXPECT_EQ(stream->write(ten, 0), 0);
  EXPECT_EQ(stream->getStream().getBuffer().getSize(), 8192);

  EXPECT_EQ(stream->seek(-5, 0), 0);
  EXPECT_EQ(stream->seek(stream->getLength() + 100, 0), 10);
  // Far offsets clamp instead of wrapping through their low 32 bits.
  EXPECT_EQ(stream->seek(int64_t(1) << 32, 0), 10);
  // The low 32 bits of this offset are 3, a valid position, so a truncated offset would land there
  // unnoticed.
  EXPECT_EQ(stream->seek((int64_t(1) << 32) + 3, 0), 10);
  EXPECT_EQ(stream->seek(-(int64_t(1) << 32), 1), 0);

  // A negative count is refused before it reaches the copy.
  EXPECT_EQ(stream->write(ten, -1), -1);
  EXPECT_EQ(stream->read(out, -1), -1);
  EXPECT_EQ(stream->getLength(), 10);

  EXPECT_TRUE(stream->isSeekable());
  // The length can be set only within the current buffer of 8192 bytes; this call does not enlarge
  // it.
  EXPECT_FALSE(stream->setLength(8193));
  EXPECT_TRUE(stream->setLength(3));
  EXPECT_EQ(stream->tell(), 0);
  EXPECT_TRUE(stream->allocate(100));
  EXPECT_EQ(stream->getLength(), 0);
}

TEST(MemoryStreamObject, OverACallersBlockNeverGrows) {
  unsigned char block[16];
  for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i);
  auto stream = makeObject<MemoryStreamObject>(block, 16);
  EXPECT_EQ(stream->getData(), block);
  unsigned char out[32];
  EXPECT_EQ(stream->read(out, 32), 16);
  EXPECT_EQ(std::memcmp(out, block, 16), 0);
  EXPECT_EQ(stream->seek(14, 0), 14);
  const unsigned char four[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  // Two of the four bytes would fit, but the write is refused as a whole, so block[14] keeps its
  // value.
  EXPECT_EQ(stream->write(four, 4), -1);
  EXPECT_EQ(block[14], 14);
  EXPECT_EQ(stream->getLength(), 16);
  EXPECT_EQ(stream->write(four, 2), 2);  // inside the block is fine
  EXPECT_EQ(block[15], 0xAA);
  EXPECT_FALSE(stream->allocate(8));
  stream.reset();

  // A null block of size zero still counts as a caller's block, so the stream does not start a
  // buffer of its own.
  auto empty = makeObject<MemoryStreamObject>(nullptr, 0);
  EXPECT_EQ(empty->write(four, 1), -1);
}

TEST(MemoryStreamObject, AnswersBothStreamInterfaces) {
  auto stream = makeObject<MemoryStreamObject>();
  auto general = queryReference<IStream>(static_cast<IMemoryStream*>(stream.get()));
  auto memory = queryReference<IMemoryStream>(static_cast<IMemoryStream*>(stream.get()));
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(static_cast<IStream*>(memory.get()), general);
  // One reference is held by stream and one by each successful query.
  EXPECT_EQ(stream->getRetainCount(), 3);
  general.reset();
  memory.reset();
}

}  // namespace
