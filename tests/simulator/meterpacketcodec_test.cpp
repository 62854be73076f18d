/*
 * Checks the meter record at fixed byte offsets, both as the codec writes it and as it reads it
 * back. A record is either built in one call by buildSimulatorPacket, or started with begin and
 * then given values and groups. Groups come after the values because each is checked against the
 * value count already stored. The last test damages finished records by hand to show that the
 * readers answer -1 rather than trust a count.
 */
#include "simulator/meterpacketcodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Korvalis::ZEL::MeterPacketCodec;

namespace {

struct Record {
  alignas(8) unsigned char bytes[MeterPacketCodec::kRecordSize];
};

// Assembles the word byte by byte, so the check does not depend on the host's byte order. The top
// byte is cast first because shifting a promoted int by 24 could reach the sign bit.
uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

}  // namespace

TEST(MeterPacketCodec, SimulatorPacketLayout) {
  Record r;
  // Filled with a non-zero pattern so that a byte the builder fails to write shows up below.
  std::memset(r.bytes, 0xAB, sizeof(r.bytes));
  MeterPacketCodec::buildSimulatorPacket(r.bytes, 0x01020304, 0.1f);
  EXPECT_EQ(u32(r.bytes), 0x4D42u);  // 'BM'
  EXPECT_EQ(r.bytes[0], 'B');
  EXPECT_EQ(r.bytes[1], 'M');
  // 1304 is the 280 bytes before the values plus room for 1024 value bytes.
  EXPECT_EQ(u32(r.bytes + 4), 1304u);
  EXPECT_EQ(u32(r.bytes + 8), 0x01020304u);
  EXPECT_EQ(u32(r.bytes + 12), 0u);
  EXPECT_EQ(u32(r.bytes + 16), 0u);
  // The reserved word and the count read as one 32-bit word give 65536.
  EXPECT_EQ(u32(r.bytes + 20), 0x00010000u);
  EXPECT_EQ(r.bytes[24], 0);
  EXPECT_EQ(r.bytes[280], 25);
  // Every other byte is cleared.
  for (size_t i = 25; i < MeterPacketCodec::kRecordSize; i++) {
    if (i == 280) continue;
    ASSERT_EQ(r.bytes[i], 0) << "offset " << i;
  }
}

// Levels are clamped to 0..1, scaled by 255 and cut, not rounded: 0.1 gives 25.5 and is stored as
// 25, 0.5 gives 127.5 and is stored as 127.
TEST(MeterPacketCodec, LevelBytesTruncate) {
  const struct {
    float level;
    int byte;
  } cases[] = {{0.f, 0}, {0.1f, 25}, {0.0999f, 25}, {1.f, 255}, {2.f, 255}, {-1.f, 0}, {0.5f, 127}};
  for (const auto& c : cases) {
    Record r;
    MeterPacketCodec::buildSimulatorPacket(r.bytes, 1, c.level);
    EXPECT_EQ(r.bytes[280], c.byte) << c.level;
  }
}

TEST(MeterPacketCodec, ShortValuesAreLittleEndianWords) {
  Record r;
  ASSERT_TRUE(MeterPacketCodec::begin(r.bytes, MeterPacketCodec::kCodeShorts, 7, 0x6C65766C));
  const float levels[2] = {1.f, 0.5f};
  ASSERT_TRUE(MeterPacketCodec::setValues(r.bytes, levels, 2));
  EXPECT_EQ(r.bytes[280], 0xFF);
  EXPECT_EQ(r.bytes[281], 0xFF);
  // 0.5 * 65535 = 32767.5, cut to 32767; reading it back gives about 0.49999, hence the tolerance
  // below.
  EXPECT_EQ(r.bytes[282] | (r.bytes[283] << 8), 32767);
  EXPECT_EQ(u32(r.bytes + 16), 0x6C65766Cu);  // 'levl', first letter most significant

  float out[4] = {};
  ASSERT_EQ(MeterPacketCodec::readValues(r.bytes, sizeof(r.bytes), out, 4), 2);
  EXPECT_FLOAT_EQ(out[0], 1.f);
  EXPECT_NEAR(out[1], 0.5f, 1e-4);
}

TEST(MeterPacketCodec, CountsAreBoundedByTheRecord) {
  Record r;
  std::vector<float> many(1025, 0.5f);
  ASSERT_TRUE(MeterPacketCodec::begin(r.bytes, MeterPacketCodec::kCodeBytes, 1, 0));
  EXPECT_FALSE(MeterPacketCodec::setValues(r.bytes, many.data(), 1025));
  EXPECT_TRUE(MeterPacketCodec::setValues(r.bytes, many.data(), 1024));

  ASSERT_TRUE(MeterPacketCodec::begin(r.bytes, MeterPacketCodec::kCodeShorts, 1, 0));
  // Shorts take two bytes each, so the same 1024 bytes hold just 512 of them.
  EXPECT_FALSE(MeterPacketCodec::setValues(r.bytes, many.data(), 513));
  EXPECT_TRUE(MeterPacketCodec::setValues(r.bytes, many.data(), 512));
  EXPECT_FALSE(MeterPacketCodec::begin(r.bytes, 0x5056, 1, 0));  // 'VP' is no meter code

  // Groups: at most 42, each inside the values.
  ASSERT_TRUE(MeterPacketCodec::begin(r.bytes, MeterPacketCodec::kCodeBytes, 1, 0));
  ASSERT_TRUE(MeterPacketCodec::setValues(r.bytes, many.data(), 100));
  // Starts at value 99 and spans 2, so it would need 101 values where 100 are set.
  EXPECT_FALSE(MeterPacketCodec::addGroup(r.bytes, {1, 99, 2}));
  for (int g = 0; g < MeterPacketCodec::kMaxGroups; g++)
    ASSERT_TRUE(MeterPacketCodec::addGroup(r.bytes, {static_cast<uint16_t>(g), static_cast<uint16_t>(g), 1}));
  // This group lies inside the values, so only the limit of 42 can refuse it.
  EXPECT_FALSE(MeterPacketCodec::addGroup(r.bytes, {50, 0, 1}));
  MeterPacketCodec::Group groups[64];
  EXPECT_EQ(MeterPacketCodec::readGroups(r.bytes, sizeof(r.bytes), groups, 64), 42);
}

TEST(MeterPacketCodec, ReaderRefusesRecordsThatClaimTooMuch) {
  Record r;
  MeterPacketCodec::buildSimulatorPacket(r.bytes, 1, 0.1f);
  float out[2048];
  EXPECT_EQ(MeterPacketCodec::readValues(r.bytes, sizeof(r.bytes) - 1, out, 2048), -1);

  // Little-endian 0x0401 is 1025, one more than the record has room for.
  r.bytes[22] = 0x01;  // 1025 values
  r.bytes[23] = 0x04;
  EXPECT_EQ(MeterPacketCodec::readValues(r.bytes, sizeof(r.bytes), out, 2048), -1);

  // Rebuilt before each new damage, so that every refusal has a single cause.
  MeterPacketCodec::buildSimulatorPacket(r.bytes, 1, 0.1f);
  r.bytes[0] = 'S';  // 'SM' holds at most 512 values
  r.bytes[22] = 0x01;
  r.bytes[23] = 0x02;
  EXPECT_EQ(MeterPacketCodec::readValues(r.bytes, sizeof(r.bytes), out, 2048), -1);

  MeterPacketCodec::buildSimulatorPacket(r.bytes, 1, 0.1f);
  r.bytes[24] = 43;  // more groups than fit
  MeterPacketCodec::Group groups[64];
  EXPECT_EQ(MeterPacketCodec::readGroups(r.bytes, sizeof(r.bytes), groups, 64), -1);
  r.bytes[24] = 1;  // one group reaching beyond the one value
  // The group's other words are still zero, so it now claims values 0 and 1 while only value 0
  // exists.
  r.bytes[26 + 4] = 2;
  EXPECT_EQ(MeterPacketCodec::readGroups(r.bytes, sizeof(r.bytes), groups, 64), -1);

  // A group count of 0 hands values to no meter; the value still reads.
  MeterPacketCodec::buildSimulatorPacket(r.bytes, 1, 0.1f);
  EXPECT_EQ(MeterPacketCodec::readGroups(r.bytes, sizeof(r.bytes), groups, 64), 0);
  ASSERT_EQ(MeterPacketCodec::readValues(r.bytes, sizeof(r.bytes), out, 2048), 1);
  // The reader returns the stored byte's level, 25 / 255 or about 0.098, not the original 0.1.
  EXPECT_NEAR(out[0], 25.f / 255.f, 1e-6);
}
