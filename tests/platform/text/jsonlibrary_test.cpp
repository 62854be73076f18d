// JSON and UBJSON parse and write of the text library.
#include "platform/text/jsonlibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/text/textlibrary.h"
#include "tests/platform/text/bytestream.h"
#include "tests/support/held.h"

// A byte string literal with its NUL bytes.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

namespace {

std::string utf8(const IString& s) {
  // Four bytes for each unit of length is the most UTF-8 can need, and one more leaves room for
  // the closing NUL. A failed conversion gives an empty string.
  std::string out(static_cast<size_t>(s.length()) * 4 + 1, '\0');
  int32_t n = s.toCString(TextEncoding::UTF8, out.data(), static_cast<int32_t>(out.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

// Records every event as a line; answers false from event number failAt on.
class Recorder final : public IAttributeHandler {
 public:
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  bool beginObject(const IString& n) override { return log("{" + utf8(n)); }
  bool endObject(const IString&) override { return log("}"); }
  bool beginArray(const IString& n) override { return log("[" + utf8(n)); }
  bool endArray(const IString&) override { return log("]"); }
  bool setValue(const char* n, const VariantValue& v) override { return log(std::string(n) + "=" + text(v)); }
  // The "w:" tells the two overloads apart, so a test sees whether a name came as an 8-bit string
  // or as a text object.
  bool setValue(const IString& n, const VariantValue& v) override { return log("w:" + utf8(n) + "=" + text(v)); }

  static std::string text(const VariantValue& v) {
    switch (v.kind()) {
      case VariantValue::kInt:
        return "i" + std::to_string(v.intValue);
      case VariantValue::kFloat: {
        char b[64];
        // 17 significant digits are enough to tell any two doubles apart, while short values stay
        // short: 2.5 gives "d2.5" and 1e2 gives "d100".
        std::snprintf(b, sizeof b, "d%.17g", v.floatValue);
        return b;
      }
      case VariantValue::kString:
        return "s" + (v.text ? utf8(*v.text) : std::string());
      case VariantValue::kEmpty:
        return "null";
      default:
        return "?";
    }
  }
  bool log(std::string line) {
    // The event is stored before the answer is worked out, so the refused one is in the list too:
    // with failAt at 3, the first two answer true and the third is kept and answers false.
    events.push_back(std::move(line));
    return static_cast<int>(events.size()) < failAt;
  }
  std::vector<std::string> events;
  // Far more events than these tests produce, so by default nothing is refused.
  int failAt = 1 << 30;
};

// New text objects.
Held<IString> text(const char* utf8Text) {
  return Held<IString>(CreateStringFromCString(TextEncoding::UTF8, utf8Text));
}
Held<IString> text(const char16_t* chars) { return Held<IString>(CreateString(chars)); }

// Integers and doubles are separate kinds, and the tests check that they stay so: 1 is recorded as
// "i1", but 1e2 as "d100".
VariantValue intValue(int64_t i) {
  VariantValue v;
  v.type = VariantValue::kInt;
  v.intValue = i;
  return v;
}
VariantValue floatValue(double d) {
  VariantValue v;
  v.type = VariantValue::kFloat;
  v.floatValue = d;
  return v;
}
// Lent text value (the test keeps the reference).
VariantValue textValue(const Held<IString>& t) {
  VariantValue v;
  v.type = VariantValue::kString;
  // The pointer adds no reference, so the value must not be used after the holder is gone.
  v.text = t.get();
  return v;
}

// Writes {"a":1,"list":[2.5,"x",null,{}],"sub":{"b":-3}} through a writer.
void writeSample(IAttributeHandler& w) {
  // The root and the entries of an array have no name, so they get the empty text. A failing
  // ASSERT leaves only this function, not the calling test, whose comparison of the output then
  // fails as well.
  auto empty = text("");
  auto list = text("list");
  auto sub = text("sub");
  auto x = text("x");
  ASSERT_TRUE(w.beginObject(*empty));
  ASSERT_TRUE(w.setValue("a", intValue(1)));
  ASSERT_TRUE(w.beginArray(*list));
  ASSERT_TRUE(w.setValue("", floatValue(2.5)));
  ASSERT_TRUE(w.setValue(*empty, textValue(x)));
  ASSERT_TRUE(w.setValue("", VariantValue()));
  ASSERT_TRUE(w.beginObject(*empty));
  ASSERT_TRUE(w.endObject(*empty));
  ASSERT_TRUE(w.endArray(*list));
  ASSERT_TRUE(w.beginObject(*sub));
  ASSERT_TRUE(w.setValue("b", intValue(-3)));
  ASSERT_TRUE(w.endObject(*sub));
  ASSERT_TRUE(w.endObject(*empty));
}

// What a parser reports for the sample. The "x" was written with a text object as its name, yet
// comes back without "w:", because the parsers hand over plain ASCII names, the empty one
// included, as 8-bit strings.
const std::vector<std::string> kSampleEvents = {"{", "a=i1", "[list", "=d2.5", "=sx", "=null", "{",
                                                "}", "]",    "{sub",  "b=i-3", "}",   "}"};

TEST(JsonWriter, CompactAndIndentedTextOfANestedDocument) {
  ByteStream compact, indented;
  {
    // The inner block releases the writer before the stream is compared, so nothing can be left in
    // its buffer.
    Held<IAttributeHandler> w(JsonStringify(&compact, kJsonOptionCompact));
    writeSample(*w);
  }
  EXPECT_EQ(compact.data_, R"({"a":1,"list":[2.5,"x",null,{}],"sub":{"b":-3}})");
  {
    Held<IAttributeHandler> w(JsonStringify(&indented, 0));
    writeSample(*w);
  }
  EXPECT_EQ(indented.data_,
            "{\n\t\"a\": 1,\n\t\"list\": [\n\t\t2.5,\n\t\t\"x\",\n\t\tnull,\n\t\t{}\n\t],\n"
            "\t\"sub\": {\n\t\t\"b\": -3\n\t}\n}\n");
  // An independent parser confirms that the two layouts hold the same document.
  EXPECT_EQ(nlohmann::json::parse(compact.data_), nlohmann::json::parse(indented.data_));
}

TEST(JsonWriter, NumbersReadBackAsTheSameKind) {
  // 2.0 keeps its ".0", since a bare 2 would be read back as an integer. NaN and infinity have no
  // form in JSON and become null. 5e-324 is the smallest double above zero.
  struct Case {
    VariantValue value;
    const char* text;
  } cases[] = {
      {intValue(0), "0"},
      {intValue(INT64_MIN), "-9223372036854775808"},
      {floatValue(2.0), "2.0"},
      {floatValue(-0.0), "-0.0"},
      {floatValue(0.1), "0.1"},
      {floatValue(1e300), "1e+300"},
      {floatValue(5e-324), "5e-324"},
      {floatValue(std::nan("")), "null"},
      {floatValue(-HUGE_VAL), "null"},
  };
  for (const Case& c : cases) {
    ByteStream s;
    Held<IAttributeHandler> w(JsonStringify(&s, kJsonOptionCompact));
    ASSERT_TRUE(w->setValue("", c.value));
    // A single value is a whole document, so its text is already in the stream while the writer is
    // still alive.
    EXPECT_EQ(s.data_, c.text);
    // Values written as null have no number to compare. For -0.0 the comparison below would also
    // accept 0.0, so its sign is checked by the text alone.
    if (c.value.kind() == VariantValue::kFloat && std::isfinite(c.value.floatValue)) {
      nlohmann::json j = nlohmann::json::parse(s.data_);
      EXPECT_TRUE(j.is_number_float()) << c.text;
      EXPECT_EQ(j.get<double>(), c.value.floatValue) << c.text;
    }
  }
}

TEST(JsonWriter, TextIsRawUtf8WithOnlyControlCharactersEscaped) {
  ByteStream s;
  // Characters of two, three and four UTF-8 bytes, then the quote, the backslash and control
  // characters, which need escaping. The slash and 0x7f must pass through unescaped.
  auto value = text(u"\u00e9\u20ac\U0001F600 \"q\" \\ \n\t\x01/\x7f");
  // 0xD800 has no partner, so it is written as U+FFFD, the bytes EF BF BD; the quote after it must
  // still be escaped.
  auto lone = text(u"a\xD800\"");
  {
    Held<IAttributeHandler> w(JsonStringify(&s, kJsonOptionCompact));
    auto empty = text("");
    auto wideName = text(u"n\u00e9");
    ASSERT_TRUE(w->beginObject(*empty));
    ASSERT_TRUE(w->setValue(*wideName, textValue(value)));
    ASSERT_TRUE(w->setValue("\xe9", textValue(lone)));           // 8-bit name: Latin-1
    ASSERT_TRUE(w->setValue("ab\"c\\\x01\xe9xy", intValue(1)));  // plain runs around the rest
    ASSERT_TRUE(w->endObject(*empty));
  }
  EXPECT_EQ(s.data_,
            "{\"n\xc3\xa9\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \\\"q\\\" \\\\ \\n\\t\\u0001/\x7f\","
            "\"\xc3\xa9\":\"a\xef\xbf\xbd\\\"\","
            "\"ab\\\"c\\\\\\u0001\xc3\xa9xy\":1}");
  // Another reader gets the original characters back, so the escapes are valid JSON and not just
  // as expected here.
  nlohmann::json j = nlohmann::json::parse(s.data_);
  EXPECT_EQ(j["n\xc3\xa9"], "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \"q\" \\ \n\t\x01/\x7f");
}

TEST(JsonWriter, RefusesEventsOutsideOneWellFormedDocument) {
  auto empty = text("");
  {
    ByteStream s;
    Held<IAttributeHandler> w(JsonStringify(&s, kJsonOptionCompact));
    EXPECT_FALSE(w->endObject(*empty));  // nothing open
    ASSERT_TRUE(w->beginObject(*empty));
    // The refusal leaves the object open, so the matching end still succeeds.
    EXPECT_FALSE(w->endArray(*empty));  // wrong kind
    ASSERT_TRUE(w->endObject(*empty));
    EXPECT_FALSE(w->setValue("", intValue(1)));  // a second document
    EXPECT_FALSE(w->beginObject(*empty));
    // None of the refused events has left a trace in the output.
    EXPECT_EQ(s.data_, "{}");
  }
  {
    ByteStream s;
    Held<IAttributeHandler> w(UBJsonWrite(&s, 0));
    int depth = 0;
    while (w->beginArray(*empty)) ++depth;
    // The loop ends only when the writer refuses a level, so this pins the limit exactly:
    // kJsonMaxDepth open arrays are allowed and one more is not.
    EXPECT_EQ(depth, kJsonMaxDepth);
  }
  EXPECT_EQ(JsonStringify(nullptr, 0), nullptr);
}

TEST(JsonWriter, AStreamThatRefusesTheOutputFailsTheClosingEvent) {
  auto empty = text("");
  ByteStream s;
  // The finished document {"a":1} takes seven bytes, more than the stream accepts. The first two
  // events only fill the buffer and succeed; closing the root hands it on, and the refusal shows
  // there.
  s.limit_ = 3;
  Held<IAttributeHandler> w(JsonStringify(&s, kJsonOptionCompact));
  ASSERT_TRUE(w->beginObject(*empty));
  ASSERT_TRUE(w->setValue("a", intValue(1)));  // still buffered
  EXPECT_FALSE(w->endObject(*empty));
  EXPECT_FALSE(w->setValue("b", intValue(1)));
}

TEST(JsonWriter, ReleasingHandsOnWhatIsBuffered) {
  auto empty = text("");
  ByteStream s;
  Held<IAttributeHandler> w(JsonStringify(&s, kJsonOptionCompact));
  ASSERT_TRUE(w->beginObject(*empty));
  ASSERT_TRUE(w->setValue("a", intValue(1)));
  EXPECT_EQ(s.data_, "");
  // Releasing the writer passes on the six buffered bytes as they are. The open object is not
  // closed for the caller, so the result is no complete document.
  w.reset();
  EXPECT_EQ(s.data_, "{\"a\":1");
}

TEST(JsonParser, EventsOfANestedDocument) {
  ByteStream s(R"({"a":1,"list":[2.5,"x",null,{}],"sub":{"b":-3}})");
  Recorder r;
  EXPECT_EQ(JsonParse(&s, &r), kResultOk);
  EXPECT_EQ(r.events, kSampleEvents);
}

TEST(JsonParser, ValueKinds) {
  ByteStream s(R"({"t":true,"f":false,"big":18446744073709551615,"min":-9223372036854775808,"e":1e2,)"
               R"("u":"\u00e9\ud83d\ude00","\u00e9":1,"":2})");
  Recorder r;
  EXPECT_EQ(JsonParse(&s, &r), kResultOk);
  EXPECT_EQ(r.events,
            (std::vector<std::string>{"{", "t=i1", "f=i0", "big=d1.8446744073709552e+19", "min=i-9223372036854775808",
                                      "e=d100", "u=s\xc3\xa9\xf0\x9f\x98\x80", "w:\xc3\xa9=i1", "=i2", "}"}));
}

TEST(JsonParser, TopLevelArraysAndValues) {
  {
    // The values and the inner array have no names, so they are reported with empty ones.
    ByteStream s("[1,[]]");
    Recorder r;
    EXPECT_EQ(JsonParse(&s, &r), kResultOk);
    EXPECT_EQ(r.events, (std::vector<std::string>{"[", "=i1", "[", "]", "]"}));
  }
  {
    // White space around the document is skipped, and a bare value counts as a document.
    ByteStream s(" 7 \n");
    Recorder r;
    EXPECT_EQ(JsonParse(&s, &r), kResultOk);
    EXPECT_EQ(r.events, (std::vector<std::string>{"=i7"}));
  }
}

TEST(JsonParser, BadInputFailsAndKeepsTheEventsBefore) {
  struct Case {
    std::string text;
    // Events go out while the text is being read, so a handler has to drop what it got when the
    // parse fails. The truncated case reports four: the object, a, the array and its 2. The case
    // with text after the end reports even the closing of the object.
    size_t eventsBefore;
  } cases[] = {
      {R"({"a":1,"b":[2,)", 4},     // truncated
      {R"({"a":1,"b":tru})", 2},    // bad literal
      {R"({"a":1} x)", 3},          // trailing garbage
      {R"({"a":1,"b":1e400})", 2},  // beyond the double range
      {"{\"a\":\"\x01\"}", 1},      // raw control character
      {"{\"a\":\"\xff\"}", 1},      // not UTF-8
      {"", 0},
      {std::string(kJsonMaxDepth + 1, '['), static_cast<size_t>(kJsonMaxDepth)},  // too deep
  };
  for (const Case& c : cases) {
    ByteStream s(c.text);
    Recorder r;
    EXPECT_EQ(JsonParse(&s, &r), kResultFalse) << c.text;
    EXPECT_EQ(r.events.size(), c.eventsBefore) << c.text;
  }
  // Exactly kJsonMaxDepth levels are still accepted; the last case above has one more.
  std::string deepest = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  ByteStream s(deepest);
  Recorder r;
  EXPECT_EQ(JsonParse(&s, &r), kResultOk);
}

TEST(JsonParser, AHandlerThatAnswersFalseStopsTheParse) {
  ByteStream s(R"({"a":1,"b":2,"c":3})");
  Recorder r;
  // The third event is "b=i2": it is delivered, its false answer ends the parse, and c is never
  // reported.
  r.failAt = 3;
  EXPECT_EQ(JsonParse(&s, &r), kResultFalse);
  EXPECT_EQ(r.events.size(), 3u);
  EXPECT_EQ(JsonParse(nullptr, &r), kInvalidArgument);
  EXPECT_EQ(JsonParse(&s, nullptr), kInvalidArgument);
}

TEST(JsonParser, ADocumentBeyondTheSizeBoundFails) {
  // The two brackets and two quotes take the text four bytes over the bound. No event may come
  // out, not even for the array at the start.
  std::string text = "[\"" + std::string(kJsonMaxDocumentSize, 'a') + "\"]";
  ByteStream s(std::move(text));
  Recorder r;
  EXPECT_EQ(JsonParse(&s, &r), kResultFalse);
  EXPECT_TRUE(r.events.empty());
}

// Counts events and keeps nothing.
class Counter final : public IAttributeHandler {
 public:
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  // The comparison is true for any count reached here, so the parse goes on. Ends of objects and
  // arrays are not counted, which leaves one count for each value or container.
  bool beginObject(const IString&) override { return ++events > 0; }
  bool endObject(const IString&) override { return true; }
  bool beginArray(const IString&) override { return ++events > 0; }
  bool endArray(const IString&) override { return true; }
  bool setValue(const char*, const VariantValue&) override { return ++events > 0; }
  bool setValue(const IString&, const VariantValue&) override { return ++events > 0; }
  int64_t events = 0;
};

TEST(UBJsonParser, ADocumentOfTooManyValuesFails) {
  // One byte of input per value ('Z'): the bound keeps small input from
  // becoming millions of objects.
  std::string bytes = "[" + std::string(static_cast<size_t>(kJsonMaxValues), 'Z') + "]";
  ByteStream s(bytes);
  Counter c;
  EXPECT_EQ(UBJsonParse(&s, &c), kResultFalse);
  EXPECT_EQ(c.events, kJsonMaxValues);  // the array and all but one null
}

TEST(UBJsonWriter, StandardMarkersWithoutOptimisedContainers) {
  ByteStream s;
  {
    Held<IAttributeHandler> w(UBJsonWrite(&s, 0));
    writeSample(*w);
  }
  // A key is only its length and text, while a string value starts with S. The 2.5 is D with the
  // big-endian double 40 04 and six zero bytes, and -3 is the single byte fd. The literals are
  // split so that a letter such as "a" is not taken as part of the hex escape before it.
  const std::string expected = std::string(
                                   "{i\x01"
                                   "a"
                                   "i\x01"
                                   "i\x04"
                                   "list[") +
                               BYTES("D\x40\x04\0\0\0\0\0\0") +
                               "Si\x01"
                               "xZ{}]i\x03"
                               "sub{i\x01"
                               "bi\xfd}}";
  EXPECT_EQ(s.data_, expected);
  // The standard reader of the JSON library sees the same document.
  nlohmann::json j = nlohmann::json::from_ubjson(s.data_);
  EXPECT_EQ(j.dump(), R"({"a":1,"list":[2.5,"x",null,{}],"sub":{"b":-3}})");
  // The two signs mark containers with a given type or count. UBJsonParse refuses both, so the
  // writer must not produce them. The sample has no such characters in its own text.
  EXPECT_EQ(s.data_.find('$'), std::string::npos);
  EXPECT_EQ(s.data_.find('#'), std::string::npos);
}

TEST(UBJsonWriter, IntegersTakeTheSmallestMarker) {
  // Each value sits at a limit of its marker. 127 fits one signed byte (i), 200 only an unsigned
  // one (U), and -129 needs two bytes (I). 32768 is one above the two-byte maximum and takes four
  // (l); -2147483649 is one below the four-byte minimum and takes eight (L).
  struct Case {
    int64_t value;
    std::string bytes;
  } cases[] = {
      {-128, std::string("i\x80", 2)},
      {127, "i\x7f"},
      {200, "U\xc8"},
      {-129, std::string("I\xff\x7f", 3)},
      {32768, std::string("l\0\0\x80\0", 5)},
      {-2147483649LL, std::string("L\xff\xff\xff\xff\x7f\xff\xff\xff", 9)},
  };
  for (const Case& c : cases) {
    ByteStream s;
    Held<IAttributeHandler> w(UBJsonWrite(&s, 0));
    ASSERT_TRUE(w->setValue("", intValue(c.value)));
    EXPECT_EQ(s.data_, c.bytes) << c.value;
    EXPECT_EQ(nlohmann::json::from_ubjson(s.data_).get<int64_t>(), c.value);
  }
}

TEST(UBJsonParser, RoundTripThroughTheWriter) {
  ByteStream s;
  {
    Held<IAttributeHandler> w(UBJsonWrite(&s, 0));
    writeSample(*w);
  }
  Recorder r;
  // Writing has only added to the end of the stream, so the read position is still at the start
  // and the parser sees the whole document.
  EXPECT_EQ(UBJsonParse(&s, &r), kResultOk);
  EXPECT_EQ(r.events, kSampleEvents);
}

TEST(UBJsonParser, AcceptsFloat32CharAndNoOp) {
  // {"f": d 1.5, "c": C 'z', N, "n": Z}
  std::string doc = BYTES(
                        "{U\x01"
                        "fd\x3f\xc0\0\0") +
                    "U\x01"
                    "cCzNU\x01"
                    "nZ}";
  ByteStream s(doc);
  Recorder r;
  EXPECT_EQ(UBJsonParse(&s, &r), kResultOk);
  // The bytes 3f c0 00 00 are the 32-bit float 1.5, reported as a double like any other. The
  // single character arrives as a text of length one, and N gives no event at all.
  EXPECT_EQ(r.events, (std::vector<std::string>{"{", "f=d1.5", "c=sz", "n=null", "}"}));
}

TEST(UBJsonParser, BadInputFails) {
  // Two cases claim a size of 9223372036854775807, one as a count of nulls and one as the length
  // of a text with two bytes behind it. They must fail on the claim itself, without any attempt to
  // provide that much. 0x80 is no integer marker, so it cannot start a length.
  struct Case {
    std::string bytes;
    const char* what;
  } cases[] = {
      {BYTES("{U\x01"
             "ai"),
       "truncated"},
      {BYTES("[#i\x02i\x01i\x02"), "counted container"},
      {BYTES("[$Z#L\x7f\xff\xff\xff\xff\xff\xff\xff"), "typed container"},
      {BYTES("[S\x80\x01"), "bad length marker"},
      {BYTES("[Si\x02\xff\xfe]"), "text that is not UTF-8"},
      {BYTES("[SL\x7f\xff\xff\xff\xff\xff\xff\xff"
             "ab]"),
       "length beyond the data"},
      {std::string(kJsonMaxDepth + 1, '['), "too deep"},
      {"[]]", "trailing byte"},
  };
  for (const Case& c : cases) {
    ByteStream s(c.bytes);
    Recorder r;
    EXPECT_EQ(UBJsonParse(&s, &r), kResultFalse) << c.what;
  }
}

}  // namespace
