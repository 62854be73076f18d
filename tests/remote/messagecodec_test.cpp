// The message codec: the four body encodings, the message view, and the
// bounds on what a received body may make.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/object/objectreference.h"
#include "protocol/protocolrecords.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagecompressor.h"
#include "remote/protocol/messagepacket.h"
#include "remote/protocol/meterpacketreader.h"

using namespace Korvalis::ZEL;

namespace {

// One value of each kind the encodings must carry: integer, fraction, text, nested set and list.
ObjectReference<MessageAttributes> sample() {
  auto m = makeObject<MessageAttributes>("Synchronize");
  m->setInt64(CString("count"), 42);
  m->setAttribute(CString("level"), Variant(0.25), IAttributeList::kNone);
  // Holds a two-byte and a four-byte UTF-8 character; the latter needs a surrogate pair in UTF-16,
  // a case that simple conversions lose.
  m->setString(CString("name"), String("Bühne \xF0\x9F\x94\x8A", TextEncoding::UTF8));
  auto nested = makeObject<Attributes>();
  nested->setInt64(CString("a"), -7);
  m->setObject(CString("values"), nested.get(), IAttributeList::kShare);
  // Queuing under one name appends, so "list" ends up as 0, 1, 2 and not just the last value.
  for (int i = 0; i < 3; ++i) m->queueAttribute(CString("list"), Variant(int64_t{i}), IAttributeList::kNone);
  return m;
}

/// A decoded copy of the record.
ObjectReference<MessageAttributes> decoded(const Korvalis::ZEL::MessagePacket& record, bool* ok = nullptr) {
  auto m = makeObject<MessageAttributes>();
  // The message is returned even when decoding fails, so that a test can check that nothing was
  // kept in it. ok may be null when the result does not matter.
  const bool result = m->decode(record);
  if (ok) *ok = result;
  return m;
}

// The record only points at body, so the vector must outlive every use of the record.
Korvalis::ZEL::MessagePacket rawRecord(uint32_t code, const std::vector<uint8_t>& body) {
  return {{code, kMessageRecordSize, 3, 4}, body.data(), static_cast<uint32_t>(body.size())};
}

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// compressBound() gives the most room that may be needed and compress2() puts the real length in
// size. The cut to that length matters: spare bytes behind the stream would make the decoder
// refuse the body.
std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 1), Z_OK);
  out.resize(size);
  return out;
}

// The message object is the first level, hence the loops from 1: nested(3) gives
// {"id":"x","d":[[]]}. Depth must be at least 2, as with 1 "d" would have no value and the text
// would not be JSON.
std::string nested(int depth) {
  std::string text = "{\"id\":\"x\",\"d\":";
  for (int i = 1; i < depth; ++i) text += "[";
  for (int i = 1; i < depth; ++i) text += "]";
  return text + "}";
}

// Three values are there before the first number, so manyValues(5) writes [1,1]. Values must be 3
// or more for the count to be right.
std::string manyValues(int values) {
  // The message object, "id" and the array count too.
  std::string text = "{\"id\":\"x\",\"v\":[";
  for (int i = 0; i < values - 3; ++i) text += i ? ",1" : "1";
  return text + "]}";
}

}  // namespace

TEST(MessageCodec, EveryEncodingRoundTripsNestedSetsAndLists) {
  auto original = sample();
  for (uint32_t code : {kPacketMJ, kPacketMZ, kPacketBU, kPacketBZ}) {
    ::MessagePacket packet;
    // The class in the global namespace encodes and owns the body; the one in Korvalis::ZEL is the
    // plain record handed to decode(). Both names are in reach here, so each is written out in
    // full.
    ASSERT_TRUE(packet.encode(*original.get(), code));
    // The top bit is set, to show how such an id comes out of the message view: 0x80000001 read as
    // signed is 2147483649 - 4294967296 = -2147483647.
    packet.setSender(0x80000001u);
    packet.setReceiver(9);
    EXPECT_EQ(packet.getRecord()->code, code);
    // The size in the header is that of the fixed record, whatever the length of the body.
    EXPECT_EQ(packet.getRecord()->size, 24u);
    bool ok = false;
    auto m = decoded(packet.getMessageRecord(), &ok);
    ASSERT_TRUE(ok) << code;
    EXPECT_EQ(m->getID(), "Synchronize");
    EXPECT_EQ(m->getInt64(CString("count")), 42);
    float level = 0;
    EXPECT_TRUE(m->getFloat(CString("level"), level));
    // 0.25 is exact in binary, so the comparison holds even after the way through text and float.
    EXPECT_EQ(level, 0.25f);
    EXPECT_TRUE(m->getString(CString("name")) == String("Bühne \xF0\x9F\x94\x8A", TextEncoding::UTF8));
    ASSERT_NE(m->getAttributes(CString("values")), nullptr);
    EXPECT_EQ(m->getAttributes(CString("values"))->getInt64(CString("a")), -7);
    ASSERT_NE(m->getQueue(CString("list")), nullptr);
    EXPECT_EQ(m->getQueue(CString("list"))->count(), 3);
    // The message view: argument 0 the sender, 1 the receiver, as signed 32-bit.
    EXPECT_EQ(m->getArgCount(), 2);
    EXPECT_EQ(m->getArg(0).asInt64(), int64_t{-2147483647});
    EXPECT_EQ(m->getArg(1).asInt64(), 9);
  }
  // "MJ" is compact JSON text.
  ::MessagePacket text;
  ASSERT_TRUE(text.encode(*original.get(), kPacketMJ));
  const std::string body(text.getBody().begin(), text.getBody().end());
  EXPECT_EQ(body.find('\n'), std::string::npos);
  // rfind() from position 0 only matches at the start. The id comes first and the attributes
  // follow in the order they were set.
  EXPECT_EQ(body.rfind("{\"id\":\"Synchronize\",\"count\":42,", 0), 0u) << body;
}

TEST(MessageCodec, ForeignCodesAndMessagesWithoutIdGiveNoId) {
  auto original = sample();
  ::MessagePacket packet;
  ASSERT_TRUE(packet.encode(*original.get(), kPacketMJ));
  Korvalis::ZEL::MessagePacket record = packet.getMessageRecord();
  // The body stays valid and only the code changes, so the refusal can come from nothing else.
  record.header.code = kPacketVP;
  bool ok = true;
  auto m = decoded(record, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(m->isEmpty());
  EXPECT_TRUE(m->getID().isEmpty());
  EXPECT_FALSE(packet.encode(*original.get(), kPacketVP));

  const auto body = bytes("{\"url\":\"a\"}");
  auto noId = decoded(rawRecord(kPacketMJ, body), &ok);
  // A missing id is not a decoding error: whoever handles the message must check the id apart from
  // the result.
  EXPECT_TRUE(ok);
  EXPECT_TRUE(noId->getID().isEmpty());
}

TEST(MessageCodec, BodiesBeyondTheBoundsFailWholeAndKeepNothing) {
  std::vector<uint8_t> padded = bytes("{\"id\":\"x\"}");
  // Spaces after the object are valid JSON, so the size alone, one byte over the limit, can make
  // this body fail. They also deflate to very little, which is how a small packet comes to claim
  // much memory.
  padded.resize(MessageAttributes::kMaxInflatedBody + 1, ' ');
  std::vector<uint8_t> truncated = zlibOf(bytes(nested(3)));
  // A zlib stream ends with a four-byte checksum. Cutting three bytes leaves the data complete but
  // the stream unfinished, and that must be refused too.
  truncated.resize(truncated.size() - 3);
  std::vector<uint8_t> trailing = zlibOf(bytes(nested(3)));
  trailing.push_back(0);
  // The limits are tested from both sides, 64 levels against 65 and 65,536 values against 65,537,
  // so a bound that is off by one shows.
  const struct {
    const char* what;
    uint32_t code;
    std::vector<uint8_t> body;
    bool ok;
  } cases[] = {
      {"64 levels", kPacketMJ, bytes(nested(64)), true},
      {"65 levels", kPacketMJ, bytes(nested(65)), false},
      {"65,536 values", kPacketMJ, bytes(manyValues(65536)), true},
      {"65,537 values", kPacketMZ, zlibOf(bytes(manyValues(65537))), false},
      {"inflates beyond 16 MiB", kPacketMZ, zlibOf(padded), false},
      {"truncated zlib stream", kPacketMZ, truncated, false},
      {"bytes after the zlib stream", kPacketMZ, trailing, false},
      {"not zlib", kPacketBZ, bytes("{\"id\":\"x\"}"), false},
      {"malformed JSON after good members", kPacketMJ, bytes("{\"id\":\"x\",\"a\":1,"), false},
      {"empty body", kPacketMJ, {}, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so a decode() that left it alone would fail the
    // check.
    bool ok = !c.ok;
    auto m = decoded(rawRecord(c.code, c.body), &ok);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (!c.ok) {
      // The malformed case has read "id" and "a" before it breaks off; these must go as well, or a
      // caller would see half a message.
      EXPECT_TRUE(m->isEmpty()) << c.what;
      EXPECT_TRUE(m->getID().isEmpty()) << c.what;
    }
  }
}

TEST(MessageCodec, CompressorRefusesOutputBeyondItsLimitWithoutHoldingIt) {
  MessageCompressor* compressor = MessageCompressor::current();
  ASSERT_NE(compressor, nullptr);
  const std::vector<uint8_t> data(100000, 'a');
  std::vector<uint8_t> packed, out;
  ASSERT_TRUE(compressor->deflate(data.data(), data.size(), packed));
  EXPECT_EQ(packed[0], 0x78);  // a zlib header, 32 KB window
  EXPECT_TRUE(compressor->inflate(packed.data(), packed.size(), data.size(), out));
  EXPECT_EQ(out, data);
  // One byte below the real size. The output may hold a part by now, but never more than the limit
  // allowed.
  EXPECT_FALSE(compressor->inflate(packed.data(), packed.size(), data.size() - 1, out));
  EXPECT_LE(out.size(), data.size());
  // The streams are reset between bodies: the same compressor goes on.
  EXPECT_TRUE(compressor->inflate(packed.data(), packed.size(), data.size(), out));
}

TEST(MessageCodec, CompressorHoldsLittleOfALargeBodyBeforeItKnowsItsSize) {
  MessageCompressor* compressor = MessageCompressor::current();
  ASSERT_NE(compressor, nullptr);
  constexpr size_t kHeld = size_t(1) << 20;  // the most held while a body is counted
  constexpr size_t kLimit = MessageAttributes::kMaxInflatedBody;
  // Sizes around the two places where the handling changes: what is held while counting, and the
  // limit. A body over 1 MiB has to come out whole although it was not all held at first.
  const struct {
    const char* what;
    size_t size;
    size_t limit;
    bool ok;
  } cases[] = {
      {"just what is held", kHeld, kLimit, true},          {"one byte more", kHeld + 1, kLimit, true},
      {"several times more", 3 * kHeld + 7, kLimit, true}, {"exactly the limit", kLimit, kLimit, true},
      {"one beyond the limit", kLimit + 1, kLimit, false}, {"beyond a limit below what is held", 5000, 4999, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> data(c.size);
    // The pattern repeats every 1280 bytes (1280 * 7 / 5 = 7 * 256), so it deflates well. 1 MiB is
    // no multiple of 1280, so a piece lost or doubled at that border would shift the bytes and
    // show in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 / 5);
    std::vector<uint8_t> packed, out;
    ASSERT_TRUE(compressor->deflate(data.data(), data.size(), packed)) << c.what;
    EXPECT_EQ(compressor->inflate(packed.data(), packed.size(), c.limit, out), c.ok) << c.what;
    if (c.ok) {
      EXPECT_TRUE(out == data) << c.what;
      continue;
    }
    // A refused body was never held beyond what is held while counting.
    EXPECT_LE(out.capacity(), kHeld + 1) << c.what;
    // Nor does a stream cut short after that much.
    packed.resize(packed.size() - 3);
    // The limit is raised by one so that both refused bodies would now fit; the missing end of the
    // stream is then the only reason left to refuse.
    EXPECT_FALSE(compressor->inflate(packed.data(), packed.size(), kLimit + 1, out)) << c.what;
  }
}

TEST(MeterPacketReader, LevelsAreNormalisedAndBoundedByRecordAndBuffer) {
  MeterPacket packet{};
  packet.header = {kPacketBM, sizeof packet, 1, 0};
  packet.valueCount = 3;
  // In this record a level is one byte and 255 is full scale, so 51 gives 51 / 255 = 0.2.
  packet.values[0] = 255;
  packet.values[1] = 0;
  packet.values[2] = 51;
  // More room than either record can fill, so the counts of 512 and 1024 below come from the
  // record and not from this buffer.
  float levels[2000];
  int32_t count = -1;
  ASSERT_TRUE(MeterPacketReader::getNormalizedValues(levels, 2000, packet, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(levels[0], 1.0f);
  EXPECT_EQ(levels[1], 0.0f);
  EXPECT_FLOAT_EQ(levels[2], 0.2f);

  packet.header.code = kPacketSM;
  // Here a level takes two bytes, so both must be 0xFF for the first to reach full scale.
  packet.values[0] = packet.values[1] = 0xFF;
  ASSERT_TRUE(MeterPacketReader::getNormalizedValues(levels, 2000, packet, count));
  EXPECT_EQ(levels[0], 1.0f);

  // A count beyond the value area, or beyond the caller's buffer, is cut.
  packet.valueCount = 60000;
  ASSERT_TRUE(MeterPacketReader::getNormalizedValues(levels, 2000, packet, count));
  // The value area has 1024 bytes: 512 levels of two bytes, or 1024 of one byte as checked next.
  // The count in the packet is never believed beyond that.
  EXPECT_EQ(count, 512);
  packet.header.code = kPacketBM;
  ASSERT_TRUE(MeterPacketReader::getNormalizedValues(levels, 2000, packet, count));
  EXPECT_EQ(count, 1024);
  ASSERT_TRUE(MeterPacketReader::getNormalizedValues(levels, 10, packet, count));
  EXPECT_EQ(count, 10);

  packet.header.code = kPacketVP;
  EXPECT_FALSE(MeterPacketReader::getNormalizedValues(levels, 2000, packet, count));
  // Set to 0 on a refusal, so the 10 of the call before cannot be taken for levels of this packet.
  EXPECT_EQ(count, 0);
}
