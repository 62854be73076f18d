// Tests of the simulator's binary JSON writer and reader.

#include <gtest/gtest.h>

#include <cstring>

#include "codechelpers.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/pooledattributes.h"

using namespace Core::Portable;
using namespace CodecTest;
using Core::Text::Json::BinaryReader;
using Core::Text::Json::BinaryWriter;

namespace {

// Appends one char per number and keeps its low 8 bits, so documents may hold zero bytes, where a
// string made from a literal would end at the first one.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

// A write stream that refuses exactly its n-th write and takes all others.
class FailOnceStream : public Core::IO::Stream {
 public:
  explicit FailOnceStream(int failing) : failing(failing) {}
  int64_t tell() override { return 0; }
  int64_t seek(int64_t, int) override { return 0; }
  int read(void*, int) override { return 0; }
  int write(const void*, int count) override { return ++writes == failing ? -1 : count; }

 private:
  int failing;
  int writes = 0;
};

// Takes a plain function pointer, so just lambdas without captures fit; whatever they need from
// outside must be static. The bytes are read while the writer still exists, with no flush.
std::string withEvents(void (*events)(BinaryWriter&)) {
  Core::IO::MemoryStream stream;
  BinaryWriter writer(stream);
  events(writer);
  EXPECT_TRUE(writer.isOk());
  return bytesOf(stream);
}

}  // namespace

TEST(SimBinaryWriter, IntegerForms) {
  struct Row {
    int64_t value;
    std::string expected;
  } rows[] = {
      {0, bytes({'i', 0})},
      {127, bytes({'i', 0x7F})},
      {-128, bytes({'i', 0x80})},
      {128, bytes({'U', 0x80})},
      {200, bytes({'U', 0xC8})},
      {255, bytes({'U', 0xFF})},
      {256, bytes({'I', 0x01, 0x00})},
      {-129, bytes({'I', 0xFF, 0x7F})},
      {-200, bytes({'I', 0xFF, 0x38})},
      {32767, bytes({'I', 0x7F, 0xFF})},
      {-32768, bytes({'I', 0x80, 0x00})},
      {32768, bytes({'l', 0x00, 0x00, 0x80, 0x00})},
      {70000, bytes({'l', 0x00, 0x01, 0x11, 0x70})},
      {2147483647, bytes({'l', 0x7F, 0xFF, 0xFF, 0xFF})},
      {-2147483647, bytes({'l', 0x80, 0x00, 0x00, 0x01})},
      {-2147483648LL, bytes({'L', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00})},
      {2147483648LL, bytes({'L', 0, 0, 0, 0, 0x80, 0x00, 0x00, 0x00})},
      {INT64_MIN, bytes({'L', 0x80, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const Row& row : rows) {
    Core::IO::MemoryStream stream;
    BinaryWriter writer(stream);
    writer.beginArray(nullptr, 0);
    writer.intValue("ignored in arrays", row.value, 0);
    writer.endArray(nullptr, 0);
    EXPECT_EQ(bytesOf(stream), "[" + row.expected + "]") << row.value;
    Attributes back;
    ASSERT_TRUE(readBinary(bytesOf(stream), back));
    // An array at the top of a document becomes one member of the tree, so the value is item 0 of
    // the queue in member 0.
    EXPECT_EQ(back.at(0)->getQueue()->at(0)->getInt64(), row.value);
  }
}

TEST(SimBinaryWriter, EventBytes) {
  // In characters: { i 1 a T }. A name is written as its length and text, without the S that marks
  // a string value.
  EXPECT_EQ(withEvents([](BinaryWriter& w) {
              w.beginObject(nullptr, 0);
              w.boolValue("a", true, 0);
              w.endObject(nullptr, 0);
            }),
            bytes({0x7B, 0x69, 0x01, 0x61, 0x54, 0x7D}));
  EXPECT_EQ(withEvents([](BinaryWriter& w) {
              w.beginArray(nullptr, 0);
              w.intValue(nullptr, 1, 0);
              w.endArray(nullptr, 0);
            }),
            bytes({'[', 'i', 0x01, ']'}));
  // Empty strings keep their length; an empty member name is the length 0.
  EXPECT_EQ(withEvents([](BinaryWriter& w) {
              w.beginObject(nullptr, 0);
              w.stringValue("s", "", 0);
              w.stringValue("n", nullptr, 0);
              w.nullValue("", 0);
              w.boolValue(nullptr, false, 0);
              w.endObject(nullptr, 0);
            }),
            bytes({'{', 'i', 1, 's', 'S', 'i', 0, 'i', 1, 'n', 'S', 'i', 0, 'i', 0, 'Z', 'i', 0, 'F', '}'}));
  // 0.1 as float32; beyond the float32 range as float64 instead of infinity.
  EXPECT_EQ(withEvents([](BinaryWriter& w) {
              w.beginArray(nullptr, 0);
              w.doubleValue(nullptr, 0.1, 0);
              w.doubleValue(nullptr, -1e300, 0);
              w.endArray(nullptr, 0);
            }),
            bytes({'[', 'd', 0x3D, 0xCC, 0xCC, 0xCD, 'D', 0xFE, 0x37, 0xE4, 0x3C, 0x88, 0x00, 0x75, 0x9C, ']'}));
  // Name and string lengths in every integer form.
  const std::string n200(200, 'n'), n300(300, 'm'), n40000(40000, 'k');
  static std::string s200, s300, s40000;
  s200 = n200, s300 = n300, s40000 = n40000;
  const std::string out = withEvents([](BinaryWriter& w) {
    w.beginObject(nullptr, 0);
    w.nullValue(s200.c_str(), 0);
    w.nullValue(s300.c_str(), 0);
    w.stringValue(s40000.c_str(), s300.c_str(), 0);
    w.endObject(nullptr, 0);
  });
  // Lengths use the same integer forms as values: 200 is U C8, 300 is I 01 2C, and 40000 is above
  // 32767, so it needs l 00 00 9C 40.
  const std::string expected = "{" + bytes({'U', 200}) + n200 + "Z" + bytes({'I', 0x01, 0x2C}) + n300 + "Z" +
                               bytes({'l', 0, 0, 0x9C, 0x40}) + n40000 + "S" + bytes({'I', 0x01, 0x2C}) + n300 + "}";
  EXPECT_EQ(out, expected);
}

TEST(SimBinaryWriter, FirstFailedWriteIsReported) {
  // Big enough for several blocks; whichever write fails, even when the
  // later ones succeed, the document is reported as failed.
  Attributes tree;
  for (int i = 0; i < 400; ++i)
    EXPECT_TRUE(tree.getOrAdd(("name" + std::to_string(i)).c_str())->setString("a text of some length"));
  const size_t size = writeBinary(tree).size();
  ASSERT_GT(size, 3u * 4096);
  // Tries each write in turn, counting on blocks of 4096 bytes: a tree of about 13000 bytes gives
  // 13000 / 4096 + 1 = 4, three full blocks and the rest.
  for (int failing = 1; failing <= int(size / 4096) + 1; ++failing) {
    FailOnceStream stream(failing);
    BinaryWriter writer(stream);
    // A single lost block has to fail the whole document, since a later write that succeeds says
    // nothing about the gap before it.
    EXPECT_FALSE(tree.emit(writer)) << failing;
    EXPECT_FALSE(writer.isOk()) << failing;
    EXPECT_FALSE(writer.endObject(nullptr, 0));  // later events stay failed
  }
}

TEST(SimBinaryReader, EveryAcceptedMarker) {
  // One member per marker. Z leaves no member in the written text, T and F are written back as 1
  // and 0, 0xFB is -5 as a signed byte, and C gives a string of one character. N is skipped before
  // a value and inside the array.
  const std::string doc = "{" + bytes({'i', 1, 'z', 'Z'}) + bytes({'i', 1, 't', 'T'}) + bytes({'i', 1, 'f', 'F'}) +
                          bytes({'i', 1, 'a', 'i', 0xFB}) + bytes({'i', 1, 'b', 'U', 0xC8}) +
                          bytes({'i', 1, 'c', 'I', 0xFF, 0x38}) + bytes({'i', 1, 'e', 'l', 0x00, 0x01, 0x11, 0x70}) +
                          bytes({'i', 1, 'g', 'L', 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
                          bytes({'i', 1, 'h', 'd', 0x3F, 0xC0, 0, 0}) +
                          bytes({'i', 1, 'j', 'D', 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}) +
                          bytes({'i', 1, 'k', 'S', 'i', 2, 'h', 'i'}) + bytes({'i', 1, 'm', 'C', 'x'}) +
                          bytes({'S', 'U', 1, 'n', 'N', '[', 'N', 'i', 1, 'N', ']'}) +  // "S" name, no-ops
                          bytes({'I', 0, 1, 'o', '{', '}'}) + "}";
  Attributes tree;
  ASSERT_TRUE(readBinary(doc, tree));
  EXPECT_EQ(writeJson(tree, true),
            "{\"t\": 1,\"f\": 0,\"a\": -5,\"b\": 200,\"c\": -200,\"e\": 70000,\"g\": 9223372036854775807,"
            "\"h\": 1.5,\"j\": 0.1000000000000000055511151231257827021181583404541,\"k\": \"hi\",\"m\": \"x\","
            "\"n\": [1],\"o\": {}}");
  // Read in tiny chunks the same.
  for (int chunk : {1, 3, 7}) {
    Attributes part;
    ASSERT_TRUE(readBinary(doc, part, chunk)) << chunk;
    EXPECT_EQ(writeJson(part, true), writeJson(tree, true));
  }
}

TEST(SimBinaryReader, AcceptsAndRefuses) {
  // The third field is the tree as compact JSON for accepted rows and null for refused ones. Two
  // accepted rows show the limits: reading ends with the first complete container, so trailing
  // text does not matter, and an array on its own is kept under the empty name. A refused text row
  // claims 5 characters and holds 2.
  struct Row {
    std::string input;
    bool ok;
    const char* written;
  } rows[] = {
      {"NN{}", true, "{}"},
      {bytes({0x7B, 0x53, 0x69, 0x01, 0x61, 0x4E, 0x5A, 0x7D}), true, "{}"},
      {"[]", true, "{\"\": []}"},
      {"{}trailing", true, "{}"},
      {bytes({'{', 'i', 0, 'i', 5, '}'}), true, "{\"\": 5}"},
      {bytes({'d', 0x3D, 0xCC, 0xCC, 0xCD}), false, nullptr},  // not a container
      {"", false, nullptr},
      {"Z", false, nullptr},
      {"$", false, nullptr},
      {bytes({'[', '$', 'i', '#', 'i', 2, 1, 2}), false, nullptr},
      {bytes({'[', '#', 'i', 2, 'i', 1, 'i', 2}), false, nullptr},
      {bytes({'{', 'i', 1, 'a', 'H', 'i', 1, '1', '}'}), false, nullptr},
      {bytes({'{', 'i', 1, 'a', 'X', '}'}), false, nullptr},
      {bytes({'{', 'T', '}'}), false, nullptr},                               // a name needs a length
      {bytes({'{', 'S', '}'}), false, nullptr},                               // not an empty object
      {bytes({'{', 'd', 0, 0, 0, 0, 'Z', '}'}), false, nullptr},              // a float is no length
      {bytes({'[', '{', 'i', 1, 'a', ']'}), false, nullptr},                  // a broken item does not end the array
      {bytes({'{', 'i', 0xFF, 'Z', '}'}), false, nullptr},                    // negative name length
      {bytes({'[', 'S', 'I', 0xFF, 0xFF, ']'}), false, nullptr},              // negative string length
      {bytes({'[', 'S', 'l', 0x7F, 0xFF, 0xFF, 0xFF, ']'}), false, nullptr},  // oversized
      {bytes({'[', 'S', 'L', 0, 0, 0, 1, 0, 0, 0, 0, ']'}), false, nullptr},
      {bytes({'[', 'S', 'i', 5, 'a', 'b'}), false, nullptr},  // short text
      {bytes({'[', 'C'}), false, nullptr},
      {bytes({'[', 'I', 0x01}), false, nullptr},
  };
  for (const Row& row : rows) {
    Attributes tree;
    EXPECT_EQ(readBinary(row.input, tree), row.ok) << ::testing::PrintToString(row.input);
    if (row.ok && row.written) {
      EXPECT_EQ(writeJson(tree, true), row.written);
    }
  }
}

TEST(SimBinaryReader, DepthIsBounded) {
  // Depth counts the outermost bracket too, so exactly kMaxDepth open brackets pass and one more
  // fails.
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  Attributes ok;
  EXPECT_TRUE(readBinary(nested(BinaryReader::kMaxDepth), ok));
  Attributes deep;
  EXPECT_FALSE(readBinary(nested(BinaryReader::kMaxDepth + 1), deep));
  Attributes veryDeep;
  EXPECT_FALSE(readBinary(std::string(200000, '['), veryDeep));
}

TEST(SimBinaryReader, TruncatedInputFailsAndKeepsWhatWasRead) {
  Attributes tree;
  tree.getOrAdd("a")->setInt64(70000);
  EXPECT_TRUE(tree.getOrAdd("s")->setString("text"));
  tree.getOrAdd("d")->setDouble(2.5);
  tree.getOrAdd("o")->setAttributes()->getOrAdd("big")->setInt64(INT64_MAX);
  const std::string doc = writeBinary(tree);
  // Every proper prefix, the empty one included, lacks at least the closing brace.
  for (size_t n = 0; n < doc.size(); ++n) {
    Attributes part;
    EXPECT_FALSE(readBinary(doc.substr(0, n), part)) << n;
  }
  Attributes part;
  // Twelve bytes are the brace, the 3 of the name a, the 5 of l and 70000, and the 3 of the name
  // s: member a is complete and s has no value yet.
  ASSERT_FALSE(readBinary(doc.substr(0, 12), part));
  EXPECT_EQ(part.getInt64("a"), 70000);
}

TEST(SimBinaryReader, LeavesWhatFollowsTheDocumentUnread) {
  std::string data = bytes({'{', 'i', 1, 'a', 'i', 1, '}'}) + "NNrest";
  Core::IO::MemoryStream stream(data.data(), int(data.size()));
  Attributes tree;
  AttributesBuilder builder(tree);
  BinaryReader reader(stream, builder);
  ASSERT_TRUE(reader.parseDocument());
  // Brace, name, value and brace are 1 + 3 + 2 + 1 = 7 bytes. The no-ops after them stay unread as
  // well, so the caller can go on from here.
  EXPECT_EQ(stream.tell(), 7);
}

TEST(SimBinaryJson, RoundTrip) {
  Attributes tree;
  tree.getOrAdd("")->setInt64(-1);  // empty name inside an object
  tree.getOrAdd("small")->setInt64(-100);
  tree.getOrAdd("big")->setInt64(INT64_MIN);
  tree.getOrAdd("half")->setDouble(0.5);
  tree.getOrAdd("huge")->setDouble(1e300);
  // Longer than 4096 bytes, so it also crosses the boundary in the run with chunks of that size
  // below.
  EXPECT_TRUE(tree.getOrAdd("long")->setString(std::string(5000, 'L').c_str()));
  EXPECT_TRUE(tree.getOrAdd("high")->setString("\xc3\xa9\x01\t"));
  AttributeQueue* q = tree.getOrAdd("list")->setQueue();
  for (int i = 0; i < 3; ++i) {
    AttributeValue* v = PooledAttributes::newValue();
    // Gives 0, 100000 and 200000, so the list holds both a one-byte and a four-byte integer.
    v->setAttributes()->getOrAdd("i")->setInt64(i * 100000);
    EXPECT_TRUE(q->append(v));
  }
  AttributeValue* inner = PooledAttributes::newValue();
  EXPECT_NE(inner->setQueue(), nullptr);
  EXPECT_TRUE(q->append(inner));
  const std::string doc = writeBinary(tree);
  for (int chunk : {1, 4096, 1 << 20}) {
    Attributes back;
    ASSERT_TRUE(readBinary(doc, back, chunk));
    EXPECT_EQ(writeJson(back, true), writeJson(tree, true));
  }
  // 0.1 travels as a float32.
  Attributes f;
  f.getOrAdd("v")->setDouble(0.1);
  Attributes fb;
  ASSERT_TRUE(readBinary(writeBinary(f), fb));
  // The float nearest to 0.1, widened to double without further loss, so an exact comparison
  // works.
  EXPECT_EQ(fb.lookup("v")->getDouble(), 0.10000000149011612);
}

TEST(SimJsonWriters, DeepContainersFromEvents) {
  // Deeper than the writers' inline container stacks.
  const int depth = 300;
  Core::IO::MemoryStream text;
  Core::IO::MemoryStream binary;
  {
    Core::Text::Json::Writer json(text, true);
    BinaryWriter ubjson(binary);
    for (Core::AttributeHandler* w :
         {static_cast<Core::AttributeHandler*>(&json), static_cast<Core::AttributeHandler*>(&ubjson)}) {
      w->beginObject(nullptr, 0);
      // Even steps open an object, odd ones an array. Names are passed at each step, yet a writer
      // may use them only where the enclosing container is an object.
      for (int i = 0; i < depth; ++i) EXPECT_TRUE(i % 2 ? w->beginArray("a", 0) : w->beginObject("o", 0));
      for (int i = depth - 1; i >= 0; --i) EXPECT_TRUE(i % 2 ? w->endArray("a", 0) : w->endObject("o", 0));
      // Shows that the state of the outermost object survives 300 levels: the text needs a comma
      // here and the binary form a name.
      w->intValue("after", 1, 0);  // a member of the top level again
      w->endObject(nullptr, 0);
    }
    EXPECT_TRUE(json.flush());
    EXPECT_TRUE(ubjson.isOk());
  }
  std::string expectedText = "{", expectedBinary = "{";
  for (int i = 0; i < depth; ++i) {
    // Step 0 lies in the top object and step i in the container of step i - 1. So steps 0 and 1
    // are named, while step 2 is an object inside an array and is not.
    const bool inObject = i == 0 || (i - 1) % 2 == 0;  // the container around this one
    expectedText += inObject ? (i % 2 ? "\"a\": [" : "\"o\": {") : (i % 2 ? "[" : "{");
    // The literals are split after the hex escape, because a hex escape takes in all hex digits
    // that follow and would swallow the a.
    expectedBinary += inObject ? (i % 2 ? std::string("\x69\x01"
                                                      "a[")
                                        : std::string("\x69\x01"
                                                      "o{"))
                               : std::string(i % 2 ? "[" : "{");
  }
  for (int i = depth - 1; i >= 0; --i) {
    expectedText += i % 2 ? "]" : "}";
    expectedBinary += i % 2 ? "]" : "}";
  }
  expectedText += ",\"after\": 1}";
  expectedBinary += std::string(
      "\x69\x05"
      "after\x69\x01}");
  EXPECT_EQ(bytesOf(text), expectedText);
  EXPECT_EQ(bytesOf(binary), expectedBinary);
}
