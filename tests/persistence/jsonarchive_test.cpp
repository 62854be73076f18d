// JSON and UBJSON archives: round trips of attribute trees, typed objects,
// bad input and the converters.
#include "persistence/archives/jsonarchive.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/memorystreamobject.h"
#include "core/text/utf8.h"
#include "persistence/archives/convertingstream.h"
#include "persistence/archives/jsonarchivereader.h"
#include "persistence/archives/ubjsonarchive.h"
#include "platform/system/systemlibrary.h"
#include "platform/text/jsonlibrary.h"
#include "platform/text/textlibrary.h"
#include "tests/persistence/testobjects.h"
#include "tests/persistence/teststreams.h"
#include "tests/platform/system/debugoutputlog.h"
#include "tests/platform/text/bytestream.h"
#include "tests/support/testhome.h"

// A byte string literal with its NUL bytes.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

namespace {

// --- helpers ---------------------------------------------------------------

std::string dump(const Attributes& list);

// A canonical text of a value: i<int>, d<double>, '<text>', null, {...},
// [...], or <class name> for other objects.
std::string dumpValue(const Variant& v) {
  char buffer[64];
  switch (v.getType()) {
    case Variant::kInt:
      return "i" + std::to_string(v.asInt64());
    case Variant::kFloat:
      // Seventeen significant digits tell any two doubles apart, so 0.1 is printed as
      // 0.10000000000000001 and a lost last bit would show. The sign of -0.0 survives as "d-0".
      std::snprintf(buffer, sizeof buffer, "d%.17g", v.asDouble());
      return buffer;
    case Variant::kString:
      return "'" + toUtf8(v.asString()) + "'";
    case Variant::kEmpty:
      return "null";
    default:
      break;
  }
  // The order of these casts matters: each one also accepts subclasses, so the special classes
  // have to come before the general ones. Nested lists and queues are unfolded by calling back
  // into dump() and dumpValue().
  if (Attributes* l = objectOf<Attributes>(v)) return dump(*l);
  if (AttributeQueue* q = objectOf<AttributeQueue>(v)) {
    std::string out = "[";
    for (int32_t i = 0; i < q->count(); ++i) out += (i ? "," : "") + dumpValue(q->getEntry(i)->getValue());
    return out + "]";
  }
  // Tried before TestPoint, its base class, which would accept the object too and leave out z.
  if (TestPoint3* p = objectOf<TestPoint3>(v))
    return "<Point3 " + std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(p->z) + ">";
  if (TestPoint* p = objectOf<TestPoint>(v))
    return "<" + std::string(p->getClassInfo()->getName()) + " " + std::to_string(p->x) + " " + std::to_string(p->y) +
           ">";
  if (Object* o = objectOf<Object>(v)) return "<" + std::string(o->getClassInfo()->getName()) + ">";
  // Reached by a value of another type whose object is null or is no Object.
  return "<?>";
}

// Follows the list's own order, so comparing two dumps also compares the order of the attributes.
// It has no bound on depth: a list that holds itself must not be passed here.
std::string dump(const Attributes& list) {
  std::string out = "{";
  for (int32_t i = 0; i < list.countAttributes(); ++i) {
    const Attribute* a = list.at(i);
    out += (i ? "," : "") + std::string(a->getName().str()) + ":" + dumpValue(a->getValue());
  }
  return out + "}";
}

// Only wraps the object. Who owns the reference is decided by the flag given with the value:
// kAdopt hands the caller's reference over, 0 does not.
Variant objectValue(Object* o) {
  Variant v;
  v.setObject(objectInterfaceOf(o));
  return v;
}

// Adds object under name, the list taking over the caller's reference.
void adopt(Attributes& list, const char* name, Object* object) {
  list.setAttribute(name, objectValue(object), IAttributeList::kAdopt);
}
void append(AttributeQueue& queue, Object* object) {
  (void)queue.appendValue(objectValue(object), IAttributeList::kAdopt);
}

// Both formats are handled through the JsonArchive type, so a test can be written once and run for
// either. Flags and expected class are set here, before the archive is used.
std::unique_ptr<JsonArchive> makeArchive(bool binary, IStream* stream, int32_t flags,
                                         const ClassInfo* objectClass = nullptr) {
  std::unique_ptr<JsonArchive> a(binary ? new UBJsonArchive(stream) : new JsonArchive(stream));
  a->setFlags(flags);
  a->setObjectClass(objectClass);
  return a;
}

// A failed save is noted by EXPECT_TRUE but does not stop the helper; the caller then gets
// whatever was written. The archive is a temporary and is gone before the stream's text is taken.
std::string save(bool binary, const Attributes& list, int32_t flags = 0) {
  auto s = memoryStream();
  EXPECT_TRUE(makeArchive(binary, s.get(), flags)->saveAttributes(CString(), list));
  return textOf(*s);
}

// Leaves judging the result to the caller, because many tests expect a failure and then look at
// what has reached the list up to that point.
bool load(bool binary, const std::string& bytes, Attributes& list, int32_t flags = 0,
          const ClassInfo* objectClass = nullptr) {
  auto s = memoryStream(bytes);
  return makeArchive(binary, s.get(), flags, objectClass)->loadAttributes(CString(), list);
}

// The warnings of the debug channel while one of these lives.
using WarningLog = DebugOutputLog;

// A tree with every kind of value: nesting, queues (empty, of lists, of
// queues), numbers at their limits and text beyond ASCII.
void fillSample(Attributes& list) {
  // The integer limits show whether a value is passed through a double on its way, which cannot
  // hold INT64_MAX exactly.
  list.setInt64("int", 42);
  list.setInt64("min", INT64_MIN);
  list.setInt64("max", INT64_MAX);
  // A bool is kept as an integer, so it appears as i1 in the dump.
  list.setAttribute("flag", Variant(true), 0);
  list.setAttribute("tenth", Variant(0.1), 0);
  list.setAttribute("two", Variant(2.0), 0);
  list.setAttribute("negzero", Variant(-0.0), 0);
  list.setAttribute("huge", Variant(1e300), 0);
  // Holds characters of two, three and four UTF-8 bytes, the last a surrogate pair in UTF-16,
  // together with the quote, backslash, newline and tab that JSON has to escape.
  list.setString("text", String(u"Gr\u00fc\u00dfe \u20ac \u65e5\u672c \U0001F50A \"q\" \\ \n\t/"));
  list.setString("empty", String());
  list.setAttribute("nothing", Variant(), 0);
  Attributes* sub = new Attributes;
  sub->setInt64("a", 1);
  Attributes* deeper = new Attributes;
  deeper->setString("b", String(u"\u00e9"));
  // Handing the inner list over before the outer one is fine: the reference moves to the new owner
  // and the pointers stay valid.
  adopt(*sub, "deeper", deeper);
  adopt(list, "sub", sub);
  adopt(list, "none", new AttributeQueue);
  AttributeQueue* queue = new AttributeQueue;
  (void)queue->appendValue(Variant(int64_t(1)), 0);
  (void)queue->appendValue(Variant(2.5), 0);
  (void)queue->appendValue(Variant("three"), 0);
  (void)queue->appendValue(Variant(), 0);
  Attributes* element = new Attributes;
  element->setInt64("c", 3);
  append(*queue, element);
  AttributeQueue* inner = new AttributeQueue;
  (void)inner->appendValue(Variant(int64_t(7)), 0);
  append(*queue, inner);
  // An empty queue inside a queue, which must come back as [] and not vanish or turn into null.
  append(*queue, new AttributeQueue);
  adopt(list, "queue", queue);
  adopt(list, "emptysub", new Attributes);
}

// The literal is broken before "e" because a hex escape takes in all hex digits that follow:
// "\x9fe" would be read as one number.
const char* const kSampleDump =
    "{int:i42,min:i-9223372036854775808,max:i9223372036854775807,flag:i1,tenth:d0.10000000000000001,"
    "two:d2,negzero:d-0,huge:d1.0000000000000001e+300,"
    "text:'Gr\xc3\xbc\xc3\x9f"
    "e \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\x8a \"q\" \\ \n\t/',"
    "empty:'',nothing:null,sub:{a:i1,deeper:{b:'\xc3\xa9'}},none:[],"
    "queue:[i1,d2.5,'three',null,{c:i3},[i7],[]],emptysub:{}}";

// The parameter picks the format: false for JSON text, true for UBJSON. Each TEST_P below
// therefore runs twice.
class BothArchives : public ::testing::TestWithParam<bool> {
 protected:
  bool binary() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Archives, BothArchives, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UBJson" : "Json"; });

// --- round trips -------------------------------------------------------------

TEST_P(BothArchives, RoundTripKeepsKindsOrderNestingQueuesAndText) {
  auto list = makeObject<Attributes>();
  fillSample(*list);
  // Checks the sample itself first, so a later difference can be blamed on the archive and not on
  // fillSample() or dump().
  ASSERT_EQ(dump(*list), kSampleDump);
  // The sample holds no objects besides lists and queues, so neither layout nor the typed flag may
  // change what comes back.
  for (int32_t flags : {0, int32_t(JsonArchive::kCompactText), int32_t(Archive::kTypedObjects)}) {
    std::string bytes = save(binary(), *list, flags);
    auto back = makeObject<Attributes>();
    EXPECT_TRUE(load(binary(), bytes, *back, flags));
    EXPECT_EQ(dump(*back), kSampleDump) << flags;
  }
}

TEST_P(BothArchives, LoadAddsToWhatTheListHolds) {
  auto list = makeObject<Attributes>();
  list->setInt64("kept", 1);
  list->setInt64("b", 2);
  auto source = makeObject<Attributes>();
  source->setInt64("b", 3);
  source->setInt64("c", 4);
  EXPECT_TRUE(load(binary(), save(binary(), *source), *list));
  // "b" was there before and gets the new value at its old place, between "kept" and the newly
  // added "c".
  EXPECT_EQ(dump(*list), "{kept:i1,b:i3,c:i4}");
}

TEST_P(BothArchives, PlainObjectsAreNullUnlessTyped) {
  auto list = makeObject<Attributes>();
  adopt(*list, "p", new TestPoint(1, 2));
  list->setAttribute("gone", Variant().setObject(nullptr), 0);
  auto back = makeObject<Attributes>();
  // Saved without the typed flag but loaded with it. The type was not written, so there is nothing
  // to build the point from even though its class is expected. An empty object reference ends up
  // as the same null.
  EXPECT_TRUE(load(binary(), save(binary(), *list), *back, Archive::kTypedObjects, &TestPoint::kClassInfo));
  EXPECT_EQ(dump(*back), "{p:null,gone:null}");
}

TEST_P(BothArchives, TypedObjectsComeBackAsTheExpectedClassesOnly) {
  auto list = makeObject<Attributes>();
  TestPoint3* p3 = new TestPoint3;
  p3->x = 5;
  p3->z = 9;
  adopt(*list, "p", new TestPoint(1, 2));
  adopt(*list, "p3", p3);
  // A class unrelated to TestPoint, with static counters that show whether loading made an
  // instance. It is put at the top level and inside a queue, since both places have to refuse it.
  adopt(*list, "secret", new TestSecret);
  AttributeQueue* queue = new AttributeQueue;
  append(*queue, new TestPoint(3, 4));
  append(*queue, new TestSecret);
  adopt(*list, "queue", queue);
  Attributes* sub = new Attributes;
  adopt(*sub, "inner", new TestPoint(6, 7));
  adopt(*list, "sub", sub);
  std::string bytes = save(binary(), *list, Archive::kTypedObjects);

  // Without an expected class nothing is made; with points expected, the
  // points and their subclass are made and the unrelated class is refused
  // with a warning.
  {
    auto back = makeObject<Attributes>();
    // Set to 0 here because filling the list above has already created instances.
    TestSecret::made = 0;
    EXPECT_TRUE(load(binary(), bytes, *back, Archive::kTypedObjects));
    EXPECT_EQ(TestSecret::made, 0);
    // dumpValue() puts "<" in front of objects that are neither list nor queue, and no text in
    // this tree contains one, so its absence means that no such object was made.
    EXPECT_EQ(dump(*back).find('<'), std::string::npos) << dump(*back);
  }
  {
    WarningLog log;
    auto back = makeObject<Attributes>();
    TestSecret::made = TestSecret::loaded = 0;
    EXPECT_TRUE(load(binary(), bytes, *back, Archive::kTypedObjects, &TestPoint::kClassInfo));
    // A refused object is not dropped: it stays an ordinary list with its "__typeid" as a text.
    // The expected class lets its subclass through as well, hence the Point3.
    EXPECT_EQ(dump(*back),
              "{p:<TestPoint 1 2>,p3:<Point3 5 0 9>,secret:{__typeid:'TestSecret'},"
              "queue:[<TestPoint 3 4>,{__typeid:'TestSecret'}],sub:{inner:<TestPoint 6 7>}}");
    EXPECT_EQ(TestSecret::made, 0);
    // One warning for each of the two refused objects.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("TestSecret"), std::string::npos);
  }
  {
    // Flags without kTypedObjects leave every "__typeid" a text.
    auto back = makeObject<Attributes>();
    // Even with Object as the expected class, the missing flag wins and the members stay plain
    // values. The id is the persistent name "Test.Point3", not the C++ name, and follows the
    // object's own members.
    EXPECT_TRUE(load(binary(), bytes, *back, 0, &Object::kClassInfo));
    EXPECT_NE(dump(*back).find("p3:{x:i5,y:i0,z:i9,__typeid:'Test.Point3'}"), std::string::npos) << dump(*back);
  }
}

TEST(JsonArchive, TypedObjectTextAndUnusualTypeIds) {
  auto list = makeObject<Attributes>();
  adopt(*list, "p", new TestPoint(1, 2));
  EXPECT_EQ(save(false, *list, Archive::kTypedObjects | JsonArchive::kCompactText),
            R"({"p":{"x":1,"y":2,"__typeid":"TestPoint"}})");

  // Loaded with TestPoint as the expected class. Where the id is unknown, empty, of an unrelated
  // class, or not a text, the list is kept as it was read. An object in a queue directly below the
  // top is made, while one in a queue inside a queue is not.
  struct Case {
    const char* json;
    const char* dump;
  } cases[] = {
      {R"({"p":{"x":1,"__typeid":"NoSuchClass"}})", "{p:{x:i1,__typeid:'NoSuchClass'}}"},
      {R"({"p":{"x":1,"__typeid":""}})", "{p:{x:i1,__typeid:''}}"},
      {R"({"p":{"x":1,"__typeid":"TestBrokenPoint"}})", "{p:{x:i1,__typeid:'TestBrokenPoint'}}"},
      {R"({"p":{"x":1,"__typeid":"Object"}})", "{p:{x:i1,__typeid:'Object'}}"},
      {R"({"p":{"x":1,"__typeid":"TestPoint3"}})", "{p:{x:i1,__typeid:'TestPoint3'}}"},  // keyed by persistent name
      {R"({"p":[[{"x":1,"__typeid":"TestPoint"}]]})", "{p:[[{x:i1,__typeid:'TestPoint'}]]}"},
      {R"([{"x":1,"y":2,"__typeid":"TestPoint"}])", ":[<TestPoint 1 2>]}"},
      {R"({"p":{"__typeid":5}})", "{p:{__typeid:i5}}"},  // a "__typeid" of the wrong type
      {R"({"p":{"__typeid":{"a":"TestPoint"}}})", "{p:{__typeid:{a:'TestPoint'}}}"},
      {R"({"p":{"__typeid":["TestPoint"]}})", "{p:{__typeid:['TestPoint']}}"},
  };
  for (const Case& c : cases) {
    auto back = makeObject<Attributes>();
    EXPECT_TRUE(load(false, c.json, *back, Archive::kTypedObjects, &TestPoint::kClassInfo));
    std::string text = dump(*back);
    // Compares just the end of the dump, as long as the expected text; the minimum keeps substr()
    // within a dump shorter than that.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), std::strlen(c.dump))), c.dump) << c.json;
  }
}

TEST(JsonArchive, RefusedTypedObjectsWarnABoundedNumberOfTimes) {
  std::string json = "{\"q\":[";
  for (int i = 0; i < 20; ++i) json += std::string(i ? "," : "") + R"({"__typeid":"TestSecret"})";
  json += "]}";
  WarningLog log;
  auto list = makeObject<Attributes>();
  TestSecret::made = 0;
  EXPECT_TRUE(load(false, json, *list, Archive::kTypedObjects, &TestPoint::kClassInfo));
  EXPECT_EQ(TestSecret::made, 0);
  // The first 8 refusals are reported one by one and the rest in a closing line: 8 + 1 = 9 lines,
  // and 20 - 8 = 12 in the text of the last.
  ASSERT_EQ(log.lines.size(), 9u);
  EXPECT_NE(log.lines.back().find("12 more"), std::string::npos) << log.lines.back();
}

TEST_P(BothArchives, AnObjectWhoseSaveFailsFailsTheWrite) {
  auto list = makeObject<Attributes>();
  TestPoint* p = new TestPoint;
  // Makes the point's own save report failure, which has to come out as the failure of the whole
  // archive.
  p->failSave = true;
  adopt(*list, "p", p);
  auto s = memoryStream();
  EXPECT_FALSE(makeArchive(binary(), s.get(), Archive::kTypedObjects)->saveAttributes(CString(), *list));
  // Anonymous archives do not ask the object.
  EXPECT_TRUE(makeArchive(binary(), s.get(), 0)->saveAttributes(CString(), *list));
}

TEST_P(BothArchives, TreesBeyondTheDepthBoundFailToSave) {
  auto list = makeObject<Attributes>();
  Attributes* at = list.get();
  // The list itself is the first level, so adding kJsonMaxDepth - 1 more reaches the bound
  // exactly. That tree can still be saved and loaded; the one further level added below cannot.
  for (int i = 0; i < kJsonMaxDepth - 1; ++i) {
    Attributes* next = new Attributes;
    adopt(*at, "n", next);
    at = next;
  }
  auto s = memoryStream();
  EXPECT_TRUE(makeArchive(binary(), s.get(), 0)->saveAttributes(CString(), *list));
  auto back = makeObject<Attributes>();
  EXPECT_TRUE(load(binary(), textOf(*s), *back));
  adopt(*at, "n", new Attributes);
  EXPECT_FALSE(makeArchive(binary(), s.get(), 0)->saveAttributes(CString(), *list));

  // A list that holds itself ends the same way instead of recursing on.
  auto loop = makeObject<Attributes>();
  // Flag 0 and not kAdopt: the reference belongs to the variable loop, and handing it over as well
  // would count it twice.
  loop->setAttribute("self", objectValue(loop.get()), 0);
  EXPECT_FALSE(makeArchive(binary(), s.get(), 0)->saveAttributes(CString(), *loop));
  // Breaks the ring, so that the list no longer holds itself when the variable lets it go.
  loop->removeAll();
}

TEST_P(BothArchives, AStreamThatRefusesTheOutputFailsTheSave) {
  char block[16];
  // A stream over a fixed block of 16 bytes, far too small for the sample, so the write has to
  // fail part of the way.
  auto small = makeObject<MemoryStreamObject>(block, sizeof block);
  auto list = makeObject<Attributes>();
  fillSample(*list);
  EXPECT_FALSE(makeArchive(binary(), small.get(), 0)->saveAttributes(CString(), *list));
  small.reset();
  // An archive without a stream reports failure for both directions instead of using the null
  // pointer.
  EXPECT_FALSE(makeArchive(binary(), nullptr, 0)->saveAttributes(CString(), *list));
  EXPECT_FALSE(makeArchive(binary(), nullptr, 0)->loadAttributes(CString(), *list));
}

// --- bad input ---------------------------------------------------------------

TEST(JsonArchive, BadInputFailsKeepingWhatWasHeldAndWhatWasRead) {
  // Complete members before the error stay in the list and the broken one is left out, as in
  // "b":tru, where just "a" is added. An array or object that was open at the error stays with the
  // elements it had: "b":[1,2 gives b:[i1,i2]. Text after a complete document is an error too,
  // although its first object is kept.
  struct Case {
    std::string json;
    const char* dump;
  } cases[] = {
      {R"({"a":1,"p":{"x":3,"y":4,"__typeid":"TestPoint"},"b":[1,2)", "{held:i0,a:i1,p:<TestPoint 3 4>,b:[i1,i2]}"},
      {R"({"a":1,"b":tru})", "{held:i0,a:i1}"},
      {R"({"a":1,"b":"unterminated})", "{held:i0,a:i1}"},
      {R"({"a":1,"b":1e999})", "{held:i0,a:i1}"},
      {R"({"a":1,} )", "{held:i0,a:i1}"},
      {R"({"a":1}{"b":2})", "{held:i0,a:i1}"},
      {"\xef\xbb\xbf{\"a\":\"\xc3\x28\"}", "{held:i0}"},
      {"", "{held:i0}"},
      {std::string(300, '['), "{held:i0,:[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
  };
  for (const Case& c : cases) {
    auto list = makeObject<Attributes>();
    list->setInt64("held", 0);
    EXPECT_FALSE(load(false, c.json, *list, Archive::kTypedObjects, &TestPoint::kClassInfo)) << c.json;
    // Compares the beginning only, because the case with 300 brackets lists just the start of its
    // deeply nested result.
    EXPECT_EQ(dump(*list).substr(0, std::strlen(c.dump)), c.dump) << c.json;
  }
}

TEST(UBJsonArchive, BadInputFailsKeepingWhatWasHeldAndWhatWasRead) {
  auto source = makeObject<Attributes>();
  source->setInt64("a", 1);
  source->setString("s", String(u"\u00e9t\u00e9"));
  source->setAttribute("d", Variant(0.5), 0);
  // A valid document, from which the first two cases cut bytes off the end.
  std::string good = save(true, *source);
  // A member is written as the type of its length, the length, the name and the value, so "i\x01"
  // and "a" name the member "a". In the last literal case the text claims 5 bytes when 3 are left.
  // The literals are split because "\x01a" would be read as one hex escape.
  struct Case {
    std::string bytes;
    const char* dump;
  } cases[] = {
      {good.substr(0, good.size() - 1), "{held:i0,a:i1,s:'\xc3\xa9t\xc3\xa9',d:d0.5}"},  // no closing brace
      {good.substr(0, good.size() - 4), "{held:i0,a:i1,s:'\xc3\xa9t\xc3\xa9'}"},         // cut inside a number
      {BYTES("{i\x01"
             "aX}"),
       "{held:i0}"},  // unknown marker
      {BYTES("{i\x01"
             "a#}"),
       "{held:i0}"},
      {BYTES("{i\x01"
             "a[$i#i\x02\x01\x02}"),
       "{held:i0}"},  // optimised container
      {BYTES("{i\x01"
             "aSi\x05"
             "ab}"),
       "{held:i0}"},  // text beyond the data
      {std::string(300, '['), "{held:i0,:[[[[[[[[[[[[[[["},
  };
  for (const Case& c : cases) {
    auto list = makeObject<Attributes>();
    list->setInt64("held", 0);
    EXPECT_FALSE(load(true, c.bytes, *list)) << dump(*list);
    EXPECT_EQ(dump(*list).substr(0, std::strlen(c.dump)), c.dump);
  }
}

TEST_P(BothArchives, ATopLevelArrayBecomesTheUnnamedAttribute) {
  // The binary form is an array with the one-byte integer 1 and an empty array, the same content
  // as the text form.
  std::string bytes = binary() ? BYTES("[i\x01[]]") : "[1,[]]";
  auto list = makeObject<Attributes>();
  EXPECT_TRUE(load(binary(), bytes, *list));
  // A list can hold named attributes only, so the array is stored under the empty name; the dump
  // therefore starts with the colon.
  EXPECT_EQ(dump(*list), "{:[i1,[]]}");
}

TEST(JsonArchive, InputDetails) {
  struct Case {
    const char* json;
    const char* dump;
  } cases[] = {
      {R"({"a":1,"b":2,"a":3})", "{a:i3,b:i2}"},                   // a repeated name replaces in place
      {R"({"t":true,"f":false,"n":null})", "{t:i1,f:i0,n:null}"},  // read with the integer getters
      {R"({"u":"\u00e9\ud83d\udd0a"})", "{u:'\xc3\xa9\xf0\x9f\x94\x8a'}"},
      {R"({"big":18446744073709551615})", "{big:d1.8446744073709552e+19}"},
      {"7", "{}"},                           // no object: dropped
      {R"({"\u00e9":1})", "{\xc3\xa9:i1}"},  // names are kept as UTF-8
  };
  for (const Case& c : cases) {
    auto list = makeObject<Attributes>();
    EXPECT_TRUE(load(false, c.json, *list)) << c.json;
    EXPECT_EQ(dump(*list), c.dump) << c.json;
  }
}

// The archive as it read JSON text before it had a parser of its own: through
// the text library's parser, whose reading the archive's must match.
class LibraryParsedArchive : public JsonArchive {
 public:
  using JsonArchive::JsonArchive;

 protected:
  // Replaces the parsing step alone. The reader that builds the tree is the same one, so a
  // difference between the results comes from the parser.
  tresult parse(Reader& reader) override { return JsonParse(getStream(), &reader); }
};

// Every document is read by the archive from memory, from a stream that is
// no memory stream, and by the text library's parser; all three must agree
// on success and on the tree (what was read before a failure included).
TEST(JsonArchive, ReadsWhatTheTextLibraryReads) {
  // Exactly as many brackets as the depth bound. Cases take one off to stay within it or put the
  // array under an object to go beyond it.
  const std::string deep(kJsonMaxDepth, '[');
  const std::string closing(kJsonMaxDepth, ']');
  // Good and bad documents are mixed without an expected result; what the library's parser does is
  // the measure. Where a document contains a NUL byte its length is given or the string is put
  // together, since a plain literal would end there.
  const std::string documents[] = {
      // numbers at the edges of int64, uint64 and double
      R"({"a":0,"b":-0,"c":-0.0,"d":9223372036854775807,"e":-9223372036854775808,"f":9223372036854775808})",
      R"({"a":-9223372036854775809,"b":18446744073709551616,"c":1e308,"d":1e-400,"e":-4e-320,"f":2.5E+3})",
      R"({"a":123456789012345678901234567890,"b":0.1,"c":1.7976931348623157e308,"d":5e-324,"e":1E2})",
      R"({"a":1e309})",
      R"({"a":-1e999})",
      R"({"a":01})",
      R"({"a":1.})",
      R"({"a":.5})",
      R"({"a":-})",
      R"({"a":1e})",
      R"({"a":+1})",
      R"({"a":0x10})",
      R"({"a":NaN})",
      R"({"a":Infinity})",
      R"({"a":1.5e+})",
      // texts: escapes, surrogates, UTF-8, control characters, NUL
      R"({"s":"\"\\\/\b\f\n\r\t","u":"\u0041\u00e9\u20ac\ud83d\ude00","z":"a\u0000b"})",
      R"({"s":"\ud83d"})",
      R"({"s":"\ude00"})",
      R"({"s":"\ud83d\u0041"})",
      R"({"s":"\ud83dx"})",
      R"({"s":"\x"})",
      R"({"s":"\u12"})",
      R"({"s":"\u12G4"})",
      "{\"s\":\"a\tb\"}",
      "{\"s\":\"\x7f\"}",
      "{\"s\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\"}",
      "{\"s\":\"\xc0\xaf\"}",
      "{\"s\":\"\xe0\x80\xaf\"}",
      "{\"s\":\"\xed\xa0\x80\"}",
      "{\"s\":\"\xf4\x90\x80\x80\"}",
      "{\"s\":\"\xf5\"}",
      "{\"s\":\"\xc3\"}",
      "{\"s\":\"\x80\"}",
      std::string("{\"s\":\"a") + '\0' + "b\"}",
      std::string(R"({"s":")") + std::string(70, 'x') + "\"}",
      std::string(R"({"s":")") + std::string(70, 'x') + "\xc3\xa9\"}",
      // member names: escaped, beyond ASCII, with NUL, repeated, empty
      R"({"\u00e9t\u00e9":1,"a\u0000b":2,"":3,"k":{"x":1},"k":[2],"n\"q":4})",
      "{\"\xc3\xa9\":{\"\xe2\x82\xac\":[1]}}",
      // structure, white space and literals
      " \t\r\n{ \"a\" : [ 1 , { } , [ ] , true , false , null ] } \n",
      "\xef\xbb\xbf{\"a\":1}",
      "\xef\xbb{}",
      "[1,[2,{\"a\":3}]]",
      "\"text\"",
      "42",
      "null",
      "[]",
      "{}",
      "",
      " ",
      "{",
      "}",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{\"a\":1 \"b\":2}",
      "{a:1}",
      "{\"a\":1}x",
      "{\"a\":1}]",
      "[1}",
      "{\"a\":tru}",
      "{\"a\":nul}",
      "{\"a\":truex}",
      "{\"a\":1}/*c*/",
      "{'a':1}",
      std::string("{}\0", 3),
      std::string("{\"a\":1}\0x", 9),
      std::string("\0", 1),
      deep.substr(1) + closing.substr(1),
      // too deep under an object (a top-level array is bounded one level
      // less by the archive alone: ATopLevelArrayNestsOnlyAsDeepAsItCanBeSavedAgain)
      "{\"a\":" + deep + closing + "}",
      "{\"a\":[1,2,{\"b\":[3,\"x\"",
      // a name ends at a NUL where it is kept: refused, not merged with "a"
      R"({"a\u0000b":1,"a":2})",
      R"({"x":{"a\u0000":1}})",
  };
  for (const std::string& json : documents) {
    auto inMemory = makeObject<Attributes>();
    const bool memoryOk = load(false, json, *inMemory);

    // Each reading gets a stream of its own, because reading moves the position to the end.
    ByteStream bytes(json);
    auto streamed = makeObject<Attributes>();
    const bool streamOk = JsonArchive(&bytes).loadAttributes(CString(), *streamed);

    ByteStream again(json);
    auto library = makeObject<Attributes>();
    const bool libraryOk = LibraryParsedArchive(&again).loadAttributes(CString(), *library);

    EXPECT_EQ(memoryOk, libraryOk) << json;
    EXPECT_EQ(streamOk, libraryOk) << json;
    // The trees are compared for failed documents too, so the parsers must also agree on how much
    // they deliver before an error.
    EXPECT_EQ(dump(*inMemory), dump(*library)) << json;
    EXPECT_EQ(dump(*streamed), dump(*library)) << json;
  }
}

TEST(JsonArchive, NumbersBeyondTheDoubleRangeReadAlikeUnderADecimalCommaLocale) {
  // The display library sets the user's locale; a decimal comma must not cut
  // a number short. A comma locale is built from the system's sources.
  const std::string folder = makeTestHome("dovrin-json-locale");
  const std::string make = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  // Without the tool or the locale sources the test cannot say anything and is skipped, not
  // failed.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no locale sources to build a decimal-comma locale from";
  const char* oldPath = std::getenv("LOCPATH");
  // Copied before setenv(), which may make the pointer from getenv() invalid.
  const std::string keptPath = oldPath ? oldPath : "";
  ::setenv("LOCPATH", folder.c_str(), 1);
  // A null locale asks for the current one without changing it. The answer is copied because the
  // next setlocale() call may overwrite it.
  const std::string keptLocale = std::setlocale(LC_NUMERIC, nullptr);
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // Puts the locale and the environment back on every way out, including a failed ASSERT. hadPath
  // keeps a variable that was unset apart from one that was set to an empty text.
  struct Restore {
    std::string locale, path;
    bool hadPath;
    ~Restore() {
      std::setlocale(LC_NUMERIC, locale.c_str());
      if (hadPath)
        ::setenv("LOCPATH", path.c_str(), 1);
      else
        ::unsetenv("LOCPATH");
    }
  } restore{keptLocale, keptPath, oldPath != nullptr};
  // Checked after restore exists, so that leaving here still puts the settings back.
  ASSERT_TRUE(comma);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  auto list = makeObject<Attributes>();
  EXPECT_FALSE(load(false, R"({"a":1.5e999})", *list));
  // These are too small for a double: the last lies below half the smallest one, about 2.47e-324,
  // so its nearest value is zero. They must load as the float 0.0, neither fail nor become an
  // integer, though the C library now expects "1,5" rather than "1.5".
  for (const char* tiny : {R"({"a":1.5e-400})", R"({"a":-2.5e-400})", R"({"a":2.4703282292062327e-325})"}) {
    auto back = makeObject<Attributes>();
    ASSERT_TRUE(load(false, tiny, *back)) << tiny;
    Variant value;
    ASSERT_TRUE(back->getAttribute(value, CString("a"))) << tiny;
    EXPECT_EQ(value.getType(), Variant::kFloat) << tiny;
    EXPECT_EQ(value.asDouble(), 0.0) << tiny;
  }
  std::filesystem::remove_all(folder);
}

TEST_P(BothArchives, RepeatedNamesReplaceInPlaceInLongLists) {
  // Long nested lists are filled through a name index; a repeated name must
  // still replace the earlier value at its place.
  auto source = makeObject<Attributes>();
  Attributes* sub = new Attributes;
  // Names n0 to n39, each with its own number as value, so an attribute at the wrong place can be
  // told by its value.
  for (int i = 0; i < 40; ++i) sub->setInt64(CString("n").appendFormatted("%d", i), i);
  adopt(*source, "sub", sub);
  std::string bytes = save(binary(), *source);
  // Append a second "n3" and "n30" to the nested object.
  std::string tail;
  if (binary()) {
    // Two members in binary form: name length 2, "n3" and the byte 0x63, which is 99; then name
    // length 3, "n30" and 0x64, which is 100.
    tail = BYTES(
        "i\x02"
        "n3i\x63"
        "i\x03"
        "n30i\x64");
    // The document ends with two closing braces, the nested object's and the outer one's, so two
    // from the end is just before the nested one.
    bytes.insert(bytes.size() - 2, tail);
  } else {
    // The text ends with the nested brace, a newline, the outer brace and a newline. Searching
    // backwards from the third character from the end skips the outer brace and finds the nested
    // one.
    bytes.insert(bytes.rfind('}', bytes.size() - 3), ",\"n3\":99,\"n30\":100");
  }
  auto back = makeObject<Attributes>();
  ASSERT_TRUE(load(binary(), bytes, *back));
  Attributes* result = back->getAttributes("sub");
  ASSERT_NE(result, nullptr);
  // Still 40 attributes, and "n3" is still at index 3: the repeats were not added at the end.
  EXPECT_EQ(result->countAttributes(), 40);
  EXPECT_STREQ(result->at(3)->getName().str(), "n3");
  EXPECT_EQ(result->getInt64("n3"), 99);
  EXPECT_EQ(result->getInt64("n30"), 100);
  EXPECT_EQ(result->getInt64("n39"), 39);
}

TEST(JsonArchive, TextIsWrittenAsRawUtf8) {
  auto list = makeObject<Attributes>();
  list.get()->setString("t", String(u"\u00e9\u20ac\U0001F50A"));
  list.get()->setAttribute("\xc3\xa9", Variant(int64_t(1)), 0);
  std::string text = save(false, *list, JsonArchive::kCompactText);
  EXPECT_EQ(text, "{\"t\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x8a\",\"\xc3\xa9\":1}");
  EXPECT_EQ(text.find("\\u"), std::string::npos);
  // A second, independent parser confirms that the text is valid JSON with the meaning intended.
  nlohmann::json j = nlohmann::json::parse(text);
  EXPECT_EQ(j["t"], "\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x8a");
  auto back = makeObject<Attributes>();
  EXPECT_TRUE(load(false, text, *back));
  EXPECT_EQ(dump(*back), "{t:'\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x8a',\xc3\xa9:i1}");
}

// What could not be read back as it was written is refused on the way in
// or out, rather than turned into something else.
TEST_P(BothArchives, ANameThatIsNoUtf8FailsTheSave) {
  for (const char* name : {"\xe9", "a\xc3", "\xed\xa0\x80"}) {  // Latin-1, cut short, a surrogate
    // The bad name is given in turn to a number, to a list and to a queue, because the name has to
    // be checked whichever kind of value follows it.
    for (const char* where : {"top", "nested list", "nested queue"}) {
      auto list = makeObject<Attributes>();
      list->setInt64("\xc3\xa9", 1);  // the UTF-8 name a Latin-1 0xE9 would have become
      if (std::string(where) == "top") {
        list->setInt64(name, 2);
      } else if (std::string(where) == "nested list") {
        adopt(*list, name, new Attributes);
      } else {
        Variant q;
        q.setObject(objectInterfaceOf(new AttributeQueue));
        // kAdopt passes the new queue's reference to the list, as adopt() does, but with the
        // success checked.
        ASSERT_TRUE(list->setAttribute(name, q, IAttributeList::kAdopt));
      }
      auto s = memoryStream();
      EXPECT_FALSE(makeArchive(binary(), s.get(), 0)->saveAttributes(CString(), *list)) << where;
    }
  }
}

TEST(JsonArchive, ATopLevelArrayNestsOnlyAsDeepAsItCanBeSavedAgain) {
  // Read, a top-level array is the attribute "" of the list, one level
  // below the top: it may nest one level less than an object.
  for (int depth : {kJsonMaxDepth - 1, kJsonMaxDepth}) {
    const std::string json =
        std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    auto list = makeObject<Attributes>();
    const bool read = load(false, json, *list);
    // With kJsonMaxDepth - 1 brackets the array loads, and with kJsonMaxDepth it is refused,
    // because saving it again would need one level more than is allowed.
    EXPECT_EQ(read, depth < kJsonMaxDepth) << depth;
    if (!read) continue;
    const std::string again = save(false, *list, JsonArchive::kCompactText);
    ASSERT_FALSE(again.empty());
    auto back = makeObject<Attributes>();
    // What was loaded is written out and read once more, which shows that the bound for reading
    // and the bound for saving fit together.
    EXPECT_TRUE(load(false, again, *back));
    EXPECT_EQ(dump(*back), dump(*list));
  }
}

TEST_P(BothArchives, MemberNamesBeyondAsciiRoundTripByteForByte) {
  const char* naive = "na\xc3\xafve";  // "naïve" in UTF-8
  const char* size =
      "gr\xc3\xb6\xc3\x9f"
      "e";                                                         // "größe"
  const char* japan = "\xe6\x97\xa5\xe6\x9c\xac\xf0\x9f\x94\x8a";  // three and four bytes a character
  auto list = makeObject<Attributes>();
  // The same name is used at the top and in the nested list, so that both levels are checked.
  list->setInt64(naive, 1);
  Attributes* nested = new Attributes;
  nested->setString(naive, String(u"x"));
  adopt(*list, size, nested);
  auto* queue = new AttributeQueue;
  ASSERT_TRUE(queue->appendValue(Variant(int64_t(2)), 0));
  Variant q;
  q.setObject(objectInterfaceOf(queue));
  ASSERT_TRUE(list->setAttribute(japan, q, IAttributeList::kAdopt));

  std::string bytes = save(binary(), *list, JsonArchive::kCompactText);
  if (!binary()) {
    EXPECT_EQ(bytes,
              std::string("{\"") + naive + "\":1,\"" + size + "\":{\"" + naive + "\":\"x\"},\"" + japan + "\":[2]}");
  }
  // Holds for the binary form as well, where names are stored as plain UTF-8 bytes behind their
  // length.
  EXPECT_NE(bytes.find(naive), std::string::npos);  // in the document as the same bytes
  EXPECT_NE(bytes.find(japan), std::string::npos);
  // Saved and loaded again and again, the names keep their bytes.
  for (int round = 0; round < 3; ++round) {
    auto back = makeObject<Attributes>();
    ASSERT_TRUE(load(binary(), bytes, *back));
    EXPECT_EQ(dump(*back), std::string("{") + naive + ":i1," + size + ":{" + naive + ":'x'}," + japan + ":[i2]}");
    // The output of one round is the input of the next, so even a small change to a name would add
    // up and be seen.
    bytes = save(binary(), *back, JsonArchive::kCompactText);
  }
}

// A document of count distinct names beyond ASCII, all starting with
// prefix: plain members, nested objects and arrays.
std::string manyNames(bool binary, const char* prefix, int count) {
  // Each third member, starting with the first, is an object that holds an array under the same
  // name again; the others are the number 1. With count 5000 that gives 5000 members at the top.
  std::string text = "{";
  for (int i = 0; i < count; ++i) {
    std::string name = prefix + std::string("n\xc3\xa4me") + std::to_string(i);
    text += (i ? ",\"" : "\"") + name + (i % 3 == 0 ? "\":{\"" + name + "\":[1]}" : "\":1");
  }
  text += "}";
  // The binary form is made by converting the text, so both formats carry the same names.
  if (!binary) return text;
  auto in = memoryStream(text);
  auto out = memoryStream();
  EXPECT_TRUE(JsonArchive::convertJsonToUbjson(out.get(), in.get()));
  return textOf(*out);
}

TEST_P(BothArchives, NamesFromInputAreNotKeptForTheLifeOfTheProcess) {
  // A peer that sends ever new names must not grow the process: reading and
  // writing documents makes no process-lifetime text, however many names
  // pass (the count stays where it was, so a million names cost no more).
  auto roundTrip = [this](const std::string& bytes) {
    // List and output live only for this call. What remains counted afterwards can therefore only
    // be texts made to last for the whole process.
    auto list = makeObject<Attributes>();
    ASSERT_TRUE(load(binary(), bytes, *list));
    EXPECT_EQ(list->countAttributes(), 5000);
    (void)save(binary(), *list);
  };
  // Names of their own for each archive (the tests share the process).
  const std::string prefix = binary() ? "u" : "j";
  roundTrip(manyNames(binary(), (prefix + "warm").c_str(), 5000));  // what the archives make once is made now
  // Taken after a first full round with names of its own, so that one-time texts of the archives
  // are already included. The two rounds after it bring thousands of new names and may not move
  // the count.
  const int32_t before = CountConstantTexts();
  roundTrip(manyNames(binary(), (prefix + "a").c_str(), 5000));
  roundTrip(manyNames(binary(), (prefix + "b").c_str(), 5000));
  EXPECT_EQ(CountConstantTexts(), before);
}

TEST(JsonArchive, FormatsAndWriters) {
  auto s = memoryStream();
  JsonArchive json(s.get());
  UBJsonArchive ubjson(s.get());
  EXPECT_EQ(json.getFormat(), 2);
  EXPECT_EQ(ubjson.getFormat(), 3);
  // Anonymous means that no type ids are written; setting kTypedObjects switches that off.
  EXPECT_TRUE(json.isAnonymous());
  json.setFlags(Archive::kTypedObjects);
  EXPECT_FALSE(json.isAnonymous());
  EXPECT_STREQ(JsonArchive::kMimeType, "application/json");
  EXPECT_STREQ(UBJsonArchive::kMimeType, "application/ubjson");
  auto list = makeObject<Attributes>();
  list->setInt64("a", 1);
  // Without flags the text is indented by tabs and ends with a newline.
  EXPECT_EQ(save(false, *list), "{\n\t\"a\": 1\n}\n");
  {
    // The same through a writer of the caller's.
    auto out = memoryStream();
    // The writer is a reference owned by the caller. It is released before the text is read from
    // the stream.
    IAttributeHandler* writer = JsonStringify(out.get(), kJsonOptionCompact);
    EXPECT_TRUE(JsonArchive(out.get()).writeObject(*list, *writer));
    writer->release();
    EXPECT_EQ(textOf(*out), "{\"a\":1}");
  }
  EXPECT_EQ(save(true, *list), BYTES("{i\x01"
                                     "ai\x01}"));
  // The standard reader of the JSON library reads the binary form.
  auto sample = makeObject<Attributes>();
  fillSample(*sample);
  // Both forms go through the foreign library, so equal results show that each is readable outside
  // the archives and that they mean the same.
  nlohmann::json fromBinary = nlohmann::json::from_ubjson(save(true, *sample));
  nlohmann::json fromText = nlohmann::json::parse(save(false, *sample));
  EXPECT_EQ(fromBinary, fromText);
}

// --- converters --------------------------------------------------------------

TEST(JsonArchive, ConvertersKeepMembersAndOrder) {
  auto list = makeObject<Attributes>();
  fillSample(*list);
  adopt(*list, "p", new TestPoint(1, 2));
  auto json = memoryStream(save(false, *list, Archive::kTypedObjects));
  // Leaves the position at the end of the input; a converter that read on from there would find
  // nothing.
  json->seek(0, 2);  // the converter reads from the start
  auto binary = memoryStream();
  auto back = memoryStream();
  EXPECT_TRUE(JsonArchive::convertJsonToUbjson(binary.get(), json.get()));
  // The output is wound back to its start, which lets it serve as the input of the conversion in
  // the other direction.
  EXPECT_EQ(binary->tell(), 0);
  EXPECT_TRUE(JsonArchive::convertUbjsonToJson(back.get(), binary.get()));
  auto result = makeObject<Attributes>();
  EXPECT_TRUE(load(false, textOf(*back), *result));
  // The closing brace is taken off so that the point can be added as a last member. It comes back
  // as a plain list with its "__typeid", because this load does not ask for typed objects.
  std::string expected = std::string(kSampleDump);
  expected.pop_back();
  EXPECT_EQ(dump(*result), expected + ",p:{x:i1,y:i2,__typeid:'TestPoint'}}");

  auto bad = memoryStream("{\"a\":");
  auto out = memoryStream();
  // A document that breaks off and a missing input stream are both reported as failure.
  EXPECT_FALSE(JsonArchive::convertJsonToUbjson(out.get(), bad.get()));
  EXPECT_FALSE(JsonArchive::convertUbjsonToJson(out.get(), nullptr));
}

// A downstream stream that records whether it was finished.
class FinishProbe final : public Unknown, public IChainedStream {
 public:
  // Answers for IStream as well as for IChainedStream with the same object, so that the converting
  // stream can find out that its target wants to be finished.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IChainedStream>(this, iid, out, IStream::iid) ? kResultOk
                                                                          : Unknown::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Unknown)
  int32_t read(void* dst, int32_t count) override { return memory.read(dst, count); }
  // The bytes go to a memory stream held by the probe, where the test can look at them afterwards.
  int32_t write(const void* src, int32_t count) override { return memory.write(src, count); }
  int64_t tell() override { return memory.tell(); }
  bool isSeekable() const override { return true; }
  int64_t seek(int64_t offset, int32_t mode) override { return memory.seek(offset, mode); }
  void setTarget(IStream*) override {}
  // Counts instead of setting a flag, so that a second finish would be noticed.
  void finish() override { ++finished; }
  MemoryStreamObject memory;
  int finished = 0;
};

TEST(ConvertingStream, ConvertsOnceAtFinishAndFinishesAChainedTarget) {
  const std::string text = R"({"a":[1,"x"],"b":{"c":2.5}})";
  // True converts from JSON text to the binary form; TheLastReleaseFinishes uses false for the
  // opposite direction.
  auto stream = makeObject<ConvertingStream>(true);
  stream->finish();  // no target: nothing
  auto probe = makeObject<FinishProbe>();
  stream->setTarget(probe.get());
  // The whole length is accepted at once. Conversion needs a complete document, so it waits for
  // finish().
  EXPECT_EQ(stream->write(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
  stream->finish();
  EXPECT_EQ(probe->finished, 1);
  std::string bytes(static_cast<const char*>(probe->memory.getData()), probe->memory.getLength());
  EXPECT_EQ(nlohmann::json::from_ubjson(bytes), nlohmann::json::parse(text));
  stream->finish();  // target already let go: nothing
  EXPECT_EQ(probe->finished, 1);
  // One reference is left, the test's own: the converting stream gave up its hold on the target
  // when it finished.
  EXPECT_EQ(probe->getRetainCount(), 1);
}

TEST(ConvertingStream, AFailedConversionWarns) {
  WarningLog log;
  auto target = memoryStream();
  auto stream = makeObject<ConvertingStream>(true);
  stream->setTarget(target.get());
  // The five bytes are an object that breaks off after the colon, so there is no complete document
  // to convert.
  stream->write("{\"a\":", 5);
  stream->finish();
  // finish() returns nothing, so the warning is the sign of the failure that the test can look
  // for.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ConvertingStream, TheLastReleaseFinishes) {
  // The object {"a":2} in binary form. The literal is split so that the name "a" is not taken as
  // another digit of the escape before it.
  std::string binary = BYTES(
      "{i\x01"
      "ai\x02}");
  auto target = memoryStream();
  auto stream = makeObject<ConvertingStream>(false);
  stream->setTarget(target.get());
  stream->write(binary.data(), static_cast<int32_t>(binary.size()));
  // Written data is held back: the target stays empty until the stream finishes.
  EXPECT_EQ(target->getLength(), 0);
  // Drops the last reference without a call to finish(); the conversion has to happen on the way
  // out, while the target is still held.
  stream.reset();
  EXPECT_EQ(textOf(*target), "{\n\t\"a\": 2\n}\n");
  EXPECT_EQ(target->getRetainCount(), 1);
}

}  // namespace

// A document in memory is read where it lies, from the stream's position to
// its end, and leaves the stream at its end, as one read from any stream.
TEST(JsonArchive, ADocumentInMemoryIsReadFromTheStreamsPosition) {
  const std::string bytes = R"(ignored{"a":1,"b":[2,"three"]})";
  auto stream = memoryStream(bytes);
  // "ignored" has 7 characters, so this puts the position on the opening brace. Read from the
  // start of the memory, the text would be no valid document.
  ASSERT_EQ(stream->seek(7, 0), 7);
  auto list = makeObject<Attributes>();
  ASSERT_TRUE(JsonArchive(stream.get()).loadAttributes(CString(), *list));
  EXPECT_EQ(dump(*list), "{a:i1,b:[i2,'three']}");
  // The archive takes the bytes without going through the stream's read, so it has to move the
  // position itself; the second load below depends on that.
  EXPECT_EQ(stream->tell(), int64_t(bytes.size()));

  auto atEnd = makeObject<Attributes>();
  EXPECT_FALSE(JsonArchive(stream.get()).loadAttributes(CString(), *atEnd));  // nothing left: no document
}
