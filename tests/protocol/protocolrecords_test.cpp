/*
 * Checks the wire records byte by byte: how packet codes are laid out, how text enters and leaves
 * fixed fields, and which raw records checkFixedRecord accepts. The record check runs from a table
 * whose cases each start from a zeroed buffer with a valid header, then damage at most one field
 * by byte offset. Only the last check there makes the header's own length disagree with the length
 * received.
 */
#include "protocol/protocolrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/zelnet/recordlayouts.h"
#include "protocol/protocollibrary.h"

using namespace Korvalis::ZEL;

TEST(ZelPackets, CodesPutTheFirstLetterInTheLowByte) {
  EXPECT_EQ(kPacketVP, 0x5056u);
  EXPECT_EQ(kPacketBM, 0x4D42u);
  EXPECT_EQ(kPacketMZ, 23117u);  // what a client asks for as "clientEncoding"
  // The four-letter codes run the other way: 'S' (0x53) is in the high byte here, while 'V' (0x56)
  // is in the low byte of kPacketVP.
  EXPECT_EQ(kFileStore, 0x53746F72u);
  EXPECT_EQ(makeFourCC('l', 'e', 'v', 'l'), 0x6C65766Cu);
  ParamValuePacket p{};
  p.header.code = kPacketVP;
  EXPECT_EQ(std::memcmp(&p, "VP\0\0", 4), 0);
}

TEST(ZelPackets, TextIsCutToTheFieldAndReadWithinIt) {
  ParamValuePacket p{};
  const std::string exact(127, 'a');
  EXPECT_TRUE(writeText(p.path, exact));
  EXPECT_EQ(readText(p.path), exact);
  // The field has 128 bytes, one of them for the NUL: 127 letters fit, and with 128 the call
  // answers false but still stores the first 127.
  EXPECT_FALSE(writeText(p.path, std::string(128, 'b')));
  EXPECT_EQ(readText(p.path), std::string(127, 'b'));
  std::memset(p.path, 'c', sizeof p.path);  // no NUL: the reader stops at the end of the field
  EXPECT_EQ(readText(p.path).size(), 128u);
  EXPECT_FALSE(isTerminated(p.path));
}

TEST(ZelPackets, RecordCheckTable) {
  ASSERT_TRUE(ProtocolLibrary::registerLibrary());
  struct Case {
    const char* name;
    uint32_t code;
    uint32_t length;
    // Runs after the header is written; the offsets count from the start of the record, whose
    // header takes bytes 0 to 15.
    std::function<void(uint8_t*)> spoil;
    bool sound;
  };
  const std::vector<Case> cases = {
      {"value record", kPacketVP, 152, nullptr, true},
      {"short value record", kPacketVP, 100, nullptr, false},
      {"header only", kPacketAK, 16, nullptr, true},
      {"shorter than a header", kPacketAK, 12, nullptr, false},
      {"unterminated path", kPacketVP, 152, [](uint8_t* r) { std::memset(r + 16, 'x', 128); }, false},
      {"unterminated string", kPacketSP, 404, [](uint8_t* r) { std::memset(r + 148, 'x', 256); }, false},
      {"unterminated units", kPacketRP, 232, [](uint8_t* r) { std::memset(r + 200, 'x', 32); }, false},
      {"unterminated file argument", kPacketRF, 536, [](uint8_t* r) { std::memset(r + 280, 'x', 256); }, false},
      {"chunk within its record", kPacketDF, 4128,
       [](uint8_t* r) {
         // The chunk's bytes start at offset 32, so 4128 - 32 = 4096 is the most that fits; 4097
         // would reach one byte past the record.
         uint16_t n = 4096;
         std::memcpy(r + 30, &n, 2);
       },
       true},
      {"chunk beyond its record", kPacketDF, 4128,
       [](uint8_t* r) {
         uint16_t n = 4097;
         std::memcpy(r + 30, &n, 2);
       },
       false},
      {"meter values within", kPacketSM, 1304,
       [](uint8_t* r) {
         uint16_t n = 512;
         std::memcpy(r + 22, &n, 2);
       },
       true},
      {"meter values beyond", kPacketSM, 1304,
       [](uint8_t* r) {
         uint16_t n = 513;
         std::memcpy(r + 22, &n, 2);
       },
       false},
      {"meter groups beyond", kPacketBM, 1304, [](uint8_t* r) { r[24] = 43; }, false},
      {"message without body", kPacketMJ, 24, nullptr, false},
      {"opaque record", kPacketOB, 40, nullptr, true},
      {"opaque record too large", kPacketOB, 5000, nullptr, false},
  };
  for (const Case& c : cases) {
    alignas(8) uint8_t record[8192] = {};
    PacketHeader h{c.code, c.length, 1, 2};
    std::memcpy(record, &h, sizeof h);
    if (c.spoil) c.spoil(record);
    // A null answer means the record is accepted.
    EXPECT_EQ(checkFixedRecord(record, c.length) == nullptr, c.sound) << c.name;
  }
  // The size field must agree with the length received.
  alignas(8) uint8_t record[152] = {};
  PacketHeader h{kPacketVP, 148, 1, 2};
  std::memcpy(record, &h, sizeof h);
  EXPECT_NE(checkFixedRecord(record, 152), nullptr);
}
