// Tests of the simulator's JSON text writer and reader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "codechelpers.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/pooledattributes.h"
#include "simulator/core/json/jsonerrorhandler.h"

using namespace Core::Portable;
using namespace CodecTest;
using Core::Text::Json::Reader;
using Core::Text::Json::Writer;

// In the indented form lines end in CRLF, each level adds one tab, and a container that is a
// member's value opens on a line of its own after the name. The compact form drops the line breaks
// but keeps the space after the colon.
TEST(SimJsonWriter, LayoutForPeopleAndCompact) {
  Attributes tree;
  tree.getOrAdd("mute")->setInt64(1);
  tree.getOrAdd("line")->setAttributes()->getOrAdd("volume")->setDouble(0.5);
  EXPECT_EQ(writeJson(tree, false), "{\r\n\t\"mute\": 1,\r\n\t\"line\": \r\n\t{\r\n\t\t\"volume\": 0.5\r\n\t}\r\n}");
  EXPECT_EQ(writeJson(tree, true), "{\"mute\": 1,\"line\": {\"volume\": 0.5}}");

  // An empty object still gets two line ends in the indented form, one on entering it and one on
  // leaving.
  Attributes empty;
  EXPECT_EQ(writeJson(empty, false), "{\r\n\r\n}");
  EXPECT_EQ(writeJson(empty, true), "{}");

  // An empty object inside an array, and an array of scalars.
  Attributes nested;
  AttributeQueue* q = nested.getOrAdd("a")->setQueue();
  AttributeValue* item = PooledAttributes::newValue();
  EXPECT_NE(item->setAttributes(), nullptr);
  EXPECT_TRUE(q->append(item));
  item = PooledAttributes::newValue();
  item->setInt64(2);
  EXPECT_TRUE(q->append(item));
  // An object that is an array item opens at the item's own indentation, without the extra line
  // break that a member's value gets.
  EXPECT_EQ(writeJson(nested, false), "{\r\n\t\"a\": \r\n\t[\r\n\t\t{\r\n\r\n\t\t},\r\n\t\t2\r\n\t]\r\n}");
  EXPECT_EQ(writeJson(nested, true), "{\"a\": [{},2]}");
}

// Whole doubles below 1e60 in size are written with one decimal, the others with up to 50
// significant digits. So 0.1 shows the digits of its nearest double, less a fiftieth digit that is
// zero, and 1e60 gets an exponent while -9.99e59 is written out in full.
TEST(SimJsonWriter, ValueTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    int kind;  // 1 int, 2 double, 3 string
    int64_t i;
    double d;
    const char* s;
    const char* expected;
  } rows[] = {
      {1, 440, 0, nullptr, "440"},
      {1, INT64_MIN, 0, nullptr, "-9223372036854775808"},
      {1, INT64_MAX, 0, nullptr, "9223372036854775807"},
      {2, 0, 440.0, nullptr, "440.0"},
      {2, 0, -2.0, nullptr, "-2.0"},
      {2, 0, 0.0, nullptr, "0.0"},
      {2, 0, 0.1, nullptr, "0.1000000000000000055511151231257827021181583404541"},
      {2, 0, 1e-5, nullptr, "1.0000000000000000818030539140313095458623138256371e-05"},
      {2, 0, -9.99e59, nullptr, "-998999999999999997250545867426600863549261342560483731832832.0"},
      {2, 0, 1e60, nullptr, "9.9999999999999994938713529707401886696364501101341e+59"},
      {2, 0, nan, nullptr, "0.0"},  // never written as text no reader accepts
      {2, 0, -inf, nullptr, "0.0"},
      {3, 0, 0, "", "\"\""},
      {3, 0, 0, "q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {3, 0, 0, "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
      {3, 0, 0, "\x01\x1f\x7f\xc3\xa9", "\"\\u0001\\u001f\x7f\xc3\xa9\""},  // other bytes unchanged
  };
  for (const Row& row : rows) {
    Attributes tree;
    Attribute* a = tree.getOrAdd("v");
    if (row.kind == 1)
      a->setInt64(row.i);
    else if (row.kind == 2)
      a->setDouble(row.d);
    else
      EXPECT_TRUE(a->setString(row.s));
    EXPECT_EQ(writeJson(tree, true), std::string("{\"v\": ") + row.expected + "}") << row.expected;
  }
}

TEST(SimJsonWriter, NamesAreWrittenSoThatTheyReadBack) {
  // A name with a quote is escaped; an empty name inside an object is
  // written as "" (the attribute of a top-level array read from JSON).
  Attributes tree;
  tree.getOrAdd("a\"b")->setInt64(1);
  // The root of a tree is an object, so the reader stores a top-level array as a member with an
  // empty name.
  Attributes fromArray;
  ASSERT_TRUE(readJson("[1,2]", fromArray));
  EXPECT_EQ(writeJson(fromArray, true), "{\"\": [1,2]}");
  EXPECT_EQ(writeJson(tree, true), "{\"a\\\"b\": 1}");
  for (const Attributes* t : {&tree, &fromArray}) {
    const std::string text = writeJson(*t, false);
    Attributes back;
    ASSERT_TRUE(readJson(text, back)) << text;
    EXPECT_EQ(writeJson(back, true), writeJson(*t, true));
  }
}

TEST(SimJsonWriter, FailedStreamWriteIsReported) {
  Attributes tree;
  // 600 values of 28 characters make at least 16,800 bytes, more than three times what the stream
  // takes, so the refusal can come while the tree is still being emitted.
  for (int i = 0; i < 600; ++i)
    EXPECT_TRUE(tree.getOrAdd(("name" + std::to_string(i)).c_str())->setString("some text to fill the buffer"));
  FullStream stream(5000);  // takes the first block, refuses the second
  Writer writer(stream, false);
  EXPECT_FALSE(tree.emit(writer));  // stops at the first refused event
  EXPECT_FALSE(writer.flush());
  EXPECT_FALSE(writer.isOk());
  EXPECT_EQ(stream.taken.size(), 5000u);  // nothing after the refused block

  // The compact text of this tree is 8 bytes, more than the 3 the stream takes, yet emit()
  // succeeds because the bytes still sit in the writer's buffer. A caller has to check flush() as
  // well to know that the text went out.
  Attributes small;
  small.getOrAdd("a")->setInt64(1);
  FullStream tiny(3);
  Writer tinyWriter(tiny, true);
  EXPECT_TRUE(small.emit(tinyWriter));  // still buffered
  EXPECT_FALSE(tinyWriter.flush());
}

// Accepted input is checked by writing the tree back, which also shows the stored kind: 2e3
// returns as 2000.0 and so became a double, while -7 stays an integer. Duplicate names are kept as
// separate members in their order.
TEST(SimJsonReader, AcceptsAndRefuses) {
  struct Row {
    const char* input;
    bool ok;
    const char* written;  // the tree written compactly (when ok)
  } rows[] = {
      {"{}", true, "{}"},
      {" \t\r\n{ } trailing text is not examined", true, "{}"},
      {"[]", true, "{\"\": []}"},
      {"[1,2]", true, "{\"\": [1,2]}"},
      {"{\"a\": 1 .5}", true, "{\"a\": 1.5}"},
      {"{\"a\": 2e3}", true, "{\"a\": 2000.0}"},
      {"{\"a\": 2 E +3}", true, "{\"a\": 2000.0}"},
      {"{\"a\": 2e}", true, "{\"a\": 2.0}"},
      {"{\"a\": 2.}", true, "{\"a\": 2.0}"},
      {"{\"a\": -7}", true, "{\"a\": -7}"},
      {"{\"a\": 9223372036854775807, \"b\": -9223372036854775808}", true,
       "{\"a\": 9223372036854775807,\"b\": -9223372036854775808}"},
      {"{\"a\": 1e-400}", true, "{\"a\": 0.0}"},
      // Integers beyond 64 bits become the nearest double; what follows stays.
      {"{\"a\": 9223372036854775808, \"b\": 1}", true, "{\"a\": 9223372036854775808.0,\"b\": 1}"},
      {"{\"a\": -9223372036854775809}", true, "{\"a\": -9223372036854775808.0}"},
      {"{\"a\": 123456789012345678901234567890}", true, "{\"a\": 123456789012345677877719597056.0}"},
      {"{\"a\": \"\\u0041\"}", true, "{\"a\": \"A\"}"},
      {"{\"a\": \"\\b\\f\\n\\r\\t\\/\\'\\\\\\\"\\x\"}", true, "{\"a\": \"\\b\\f\\n\\r\\t/'\\\\\\\"\"}"},
      {"{\"a\": true, \"b\": false, \"n\": null, \"c\": 3}", true, "{\"a\": 1,\"b\": 0,\"c\": 3}"},
      {"{\"a\": 1, \"a\": 2}", true, "{\"a\": 1,\"a\": 2}"},
      {"{\"o\": {}, \"e\": [], \"s\": \"\"}", true, "{\"o\": {},\"e\": [],\"s\": \"\"}"},
      {"{\"\": 5}", true, "{\"\": 5}"},
      {"[{\"a\": [[]]}, \"x\", 1.5]", true, "{\"\": [{\"a\": [[]]},\"x\",1.5]}"},
      // refused
      {"", false, nullptr},
      {"5", false, nullptr},
      {"\"text\"", false, nullptr},
      {"\xEF\xBB\xBF{}", false, nullptr},
      {"{\"a\": True}", false, nullptr},
      {"{\"a\": tru}", false, nullptr},
      {"{\"a\": +7}", false, nullptr},
      {"{\"a\": -}", false, nullptr},
      {"{\"a\": .5}", false, nullptr},
      {"{\"a\": 1e400}", false, nullptr},
      {"{\"a\":1,}", false, nullptr},
      {"{\"a\":1 \"b\":2}", false, nullptr},
      {"{\"a\" 1}", false, nullptr},
      {"{a: 1}", false, nullptr},
      {"{\"a\": \"x", false, nullptr},
      {"{\"a\": 1", false, nullptr},
      {"[1,]", false, nullptr},
      {"[1 2]", false, nullptr},
      {"[,]", false, nullptr},
      {"[{\"a\": 1]", false, nullptr},  // a broken first item is no empty array
      {"{\"a\" [1]}", false, nullptr},  // a broken object is not read again as an array
  };
  for (const Row& row : rows) {
    Attributes tree;
    EXPECT_EQ(readJson(row.input, tree), row.ok) << row.input;
    if (row.ok && row.written) {
      EXPECT_EQ(writeJson(tree, true), row.written) << row.input;
    }
  }
  // A NUL byte inside a text ends it: the document fails.
  Attributes tree;
  // The length 12 is given because the literal holds a NUL. Without it the string would end after
  // the x, and this would test a merely truncated text.
  EXPECT_FALSE(readJson(std::string("{\"a\": \"x\0y\"}", 12), tree));
  // An integer beyond the double range, or longer than the number bound, fails.
  Attributes huge, overlong;
  // 400 nines are close to 1e400, above the largest double of about 1.8e308. The second text is
  // one digit longer than the reader's bound.
  EXPECT_FALSE(readJson("{\"a\": " + std::string(400, '9') + "}", huge));
  EXPECT_FALSE(readJson("{\"a\": " + std::string(Reader::kMaxNumberLength + 1, '1') + "}", overlong));
}

// The two halves of a surrogate pair are joined before encoding: D83D and DE0A give 0x10000 + 0x3D
// * 0x400 + 0x20A = 0x1F60A, which is F0 9F 98 8A in UTF-8. A half without its partner becomes
// U+FFFD, and the text after it is still read.
TEST(SimJsonReader, EscapesBecomeUtf8) {
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  struct Row {
    const char* escaped;
    std::string text;
  } rows[] = {
      {"caf\\u00e9", "caf\xc3\xa9"},
      {"\\u20AC\\u0041",
       "\xe2\x82\xac"
       "A"},
      {"\\ud83d\\ude0a", "\xf0\x9f\x98\x8a"},
      {"\\uD83D\\uDE0A!", "\xf0\x9f\x98\x8a!"},
      {"\\u0001\\u001F", "\x01\x1f"},
      // Broken surrogates and NUL, which no text here can hold, give U+FFFD.
      {"\\ud83d", replacement},
      {"\\ud83dx", replacement + "x"},
      {"\\ud83d\\n", replacement + "\n"},
      {"\\ud83d\\u0041", replacement + "A"},
      {"\\ud83d\\ud83d\\ude0a", replacement + "\xf0\x9f\x98\x8a"},
      {"\\ude0a\\ud83d", replacement + replacement},
      {"a\\u0000b", "a" + replacement + "b"},
      // Raw bytes, control bytes included, are taken as they are.
      {"x\x01y\tz\xc3\xa9", "x\x01y\tz\xc3\xa9"},
  };
  for (const Row& row : rows) {
    const std::string doc = std::string("{\"s\": \"") + row.escaped + "\"}";
    // One-byte chunks split each escape and surrogate pair across reads, so a half-read escape
    // must survive a refill. The large chunk delivers the document in one piece.
    for (int chunk : {1, 1 << 20}) {
      Attributes tree;
      ASSERT_TRUE(readJson(doc, tree, chunk)) << row.escaped;
      EXPECT_EQ(std::string(tree.getString("s")), row.text) << row.escaped << " " << chunk;
    }
  }
  // A lone surrogate is replaced, but a malformed escape fails the document: here a quote or a g
  // stands where a hex digit is required.
  for (const char* bad : {"\\u12", "\\u12g4", "\\ud83d\\u12", "\\u"}) {
    Attributes tree;
    EXPECT_FALSE(readJson(std::string("{\"s\": \"") + bad + "\", \"t\": 1}", tree)) << bad;
  }
}

TEST(SimJsonWriter, EveryByteReadsBackAndNoControlByteIsWrittenRaw) {
  std::string all;
  // Starts at 1 because setString() takes a C string, which a NUL would end.
  for (int c = 1; c < 256; ++c) all += char(c);
  const std::string name = "k\x01\n\x1f\"";
  Attributes tree;
  ASSERT_TRUE(tree.getOrAdd(name.c_str())->setString(all.c_str()));
  for (bool compact : {true, false}) {
    const std::string text = writeJson(tree, compact);
    if (compact) {
      // Checked on the compact text alone, since the indented one contains CR, LF and tab as
      // layout. Without the cast, bytes from 0x80 up would be negative where char is signed.
      for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << int(c);
    }
    Attributes back;
    ASSERT_TRUE(readJson(text, back)) << text;
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(std::string(back.at(0)->getName()), name);
    EXPECT_EQ(std::string(back.getString(name.c_str())), all);
  }
}

// The comparison is exact, with no tolerance. Each value is read from the writer's long text and
// then from "%.17g", since 17 significant digits are enough to identify a finite double.
TEST(SimJsonReader, NumbersAreExact) {
  const double values[] = {0.1, 3.141592653589793, 1e-7, 1.5e300, -2.5e-300, 123456789.125, 5e-324, 0.3};
  for (double v : values) {
    Attributes tree;
    tree.getOrAdd("v")->setDouble(v);
    Attributes back;
    ASSERT_TRUE(readJson(writeJson(tree, true), back));
    EXPECT_EQ(back.lookup("v")->getDouble(), v);
    Attributes shortest;
    char text[64];
    snprintf(text, sizeof text, "{\"v\": %.17g}", v);
    ASSERT_TRUE(readJson(text, shortest));
    EXPECT_EQ(shortest.lookup("v")->getDouble(), v) << text;
  }
}

// Both writers track their open containers beyond the levels they hold
// inline: an empty name deep inside objects still gets its member prefix.
TEST(SimJsonWriter, DeepTreesReadBackThroughBothWriters) {
  Attributes tree;
  Attributes* level = &tree;
  for (int i = 0; i < 100; ++i) level = level->getOrAdd("n")->setAttributes();
  level->getOrAdd("")->setInt64(5);
  for (bool binary : {false, true}) {
    Attributes back;
    ASSERT_TRUE(binary ? readBinary(writeBinary(tree), back) : readJson(writeJson(tree, true), back));
    const Attributes* at = &back;
    // Stops at the first missing level with a null pointer, so a broken tree fails the assertion
    // below instead of being dereferenced.
    for (int i = 0; i < 100 && at; ++i) at = at->lookup("n") ? at->lookup("n")->getAttributes() : nullptr;
    ASSERT_NE(at, nullptr) << binary;
    ASSERT_NE(at->lookup(""), nullptr) << binary;
    EXPECT_EQ(at->lookup("")->getInt64(), 5) << binary;
  }
}

// nested(2) gives "[[]]", so the argument is the number of arrays open at once. The limit itself
// is accepted and one level more is refused.
TEST(SimJsonReader, DepthIsBounded) {
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  Attributes ok;
  EXPECT_TRUE(readJson(nested(Reader::kMaxDepth), ok));
  Attributes deep;
  EXPECT_FALSE(readJson(nested(Reader::kMaxDepth + 1), deep));
  Attributes veryDeep;
  // This text is unclosed and would be refused in any case; what matters is that the reader
  // returns. Descending once per bracket without a bound could exhaust the stack.
  EXPECT_FALSE(readJson(std::string(200000, '['), veryDeep));
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  Attributes deepObjects;
  EXPECT_FALSE(readJson(objects, deepObjects));
}

TEST(SimJsonReader, TruncatedInputFailsAndKeepsWhatWasRead) {
  const std::string doc = "{\"a\": 1, \"s\": \"text\", \"l\": [1, {\"x\": 2.5}], \"o\": {\"t\": true}}";
  Attributes full;
  ASSERT_TRUE(readJson(doc, full));
  // The last character closes the root object, so each shorter prefix, the empty one included, is
  // incomplete.
  for (size_t n = 0; n < doc.size(); ++n) {
    Attributes part;
    EXPECT_FALSE(readJson(doc.substr(0, n), part)) << n;
  }
  // A failed read does not empty the tree: a and the two items of b stay. A caller that wants all
  // or nothing has to discard the tree itself.
  Attributes part;
  EXPECT_FALSE(readJson("{\"a\": 1, \"b\": [2, 3", part));
  EXPECT_EQ(part.getInt64("a"), 1);
  ASSERT_NE(part.lookup("b"), nullptr);
  EXPECT_EQ(part.lookup("b")->getQueue()->count(), 2);
}

TEST(SimJsonReader, BlockBoundariesAndLongTexts) {
  // Texts beyond the reader's inline scratch space, read in tiny chunks.
  Attributes tree;
  EXPECT_TRUE(tree.getOrAdd("long")->setString(std::string(10000, 'x').c_str()));
  EXPECT_TRUE(tree.getOrAdd("escaped")->setString(std::string(5000, '"').c_str()));
  AttributeQueue* q = tree.getOrAdd("numbers")->setQueue();
  // Integers and doubles alternate, so comparing the texts also catches a number that changes its
  // kind: i = 7 is written as 1.0 and has to stay a double.
  for (int i = 0; i < 500; ++i) {
    AttributeValue* v = PooledAttributes::newValue();
    if (i % 2)
      v->setDouble(i / 7.0);
    else
      v->setInt64(int64_t(i) * 1000003);
    EXPECT_TRUE(q->append(v));
  }
  const std::string text = writeJson(tree, false);
  // Reads of 1 and 3 bytes cut names, numbers and escapes in the middle, while the largest chunk
  // holds the whole text.
  for (int chunk : {1, 3, 4096, 1 << 20}) {
    Attributes back;
    ASSERT_TRUE(readJson(text, back, chunk)) << chunk;
    EXPECT_EQ(writeJson(back, false), text) << chunk;
  }
}

TEST(SimJsonReader, ErrorHandlerHearsWhereParsingStopped) {
  struct Recorder : Core::Text::Json::ErrorHandler {
    // Starts at a value that is no valid position, so a handler that is not called shows up.
    int64_t offset = -1;
    void onError(int64_t at) override { offset = at; }
  } recorder;
  ChunkedStream stream("{\"a\": 1, \"b\": x}", 1 << 20);
  Attributes tree;
  AttributesBuilder builder(tree);
  Reader reader(stream, builder, &recorder);
  EXPECT_FALSE(reader.parseDocument());
  // The offset counts from zero and points at the x, the fifteenth character. The whole document
  // arrived in one chunk, so this is not the number of bytes fetched.
  EXPECT_EQ(recorder.offset, 14);
}

TEST(SimJsonWriter, NumberTextsMatchPrintf) {
  // The writer's own digit generation must give exactly what "%.1f" and
  // "%.50g" give, over every range of magnitudes and both signs.
  std::mt19937_64 random(12345);
  std::vector<double> values = {0.5,
                                -0.5,
                                0.1,
                                0.3,
                                1.5,
                                2.675,
                                1e-4,
                                1.5e-4,
                                9.5e-5,
                                0.99999999999999989,
                                4503599627370495.5,
                                -0.0,
                                0.0,
                                1e17,
                                123456789012345678.0,
                                1e-21,
                                3e-30,
                                5e-324,
                                1e300,
                                -9.99e59};
  // Raw bit patterns spread over the whole range of exponents; those that form an infinity or NaN
  // are dropped. The second value is a number of thousandths between -1000 and 1000, scaled by
  // 10^-30 to 10^19.
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, 8);
    if (std::isfinite(d)) values.push_back(d);
    const double scale = std::pow(10.0, int(random() % 50) - 30);
    // The cast comes before the subtraction because random() is unsigned: a draw below 1000000
    // would otherwise wrap round to a huge number.
    values.push_back(double(int64_t(random() % 2000001) - 1000000) / 1000.0 * scale);
  }
  for (double v : values) {
    char expected[128];
    // The comparison is strict, so 1e60 itself takes the "%.50g" form.
    if (v == std::floor(v) && std::fabs(v) < 1e60)
      snprintf(expected, sizeof expected, "%.1f", v);
    else
      snprintf(expected, sizeof expected, "%.50g", v);
    // 64 is exactly what the longest text needs: a sign, 60 digits, ".0" and the NUL.
    char text[64];
    const int n = Writer::formatDouble(v, text);
    ASSERT_STREQ(text, expected);
    ASSERT_EQ(n, int(strlen(expected)));
  }
}
