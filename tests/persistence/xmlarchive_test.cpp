// The XML archive: document shape, round trips, type markers, conditional
// processing instructions and bad documents.
#include "persistence/archives/xmlarchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/attributes/persistentattributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "persistence/settings/configurationregistry.h"
#include "persistence/urls/url.h"
#include "platform/system/systemlibrary.h"
#include "tests/persistence/xmltesthelpers.h"
#include "tests/platform/system/debugoutputlog.h"

namespace {

// Drives the XML archive through in-memory streams and checks both the text it writes and the
// lists it reads back. save() turns a list into text under a root element and load() feeds text to
// a new archive with a chosen set of classes, so a written document can become the input of the
// next read. member() and kindAndText() reduce a value to "kind:text", which lets one comparison
// cover its type and its content. Some tests also touch process-wide state: the configuration
// registry and the static failLoad switch of the shape class.
std::string save(const Attributes& list, const char* root = "Doc", int32_t flags = 0) {
  auto out = memoryStream();
  XmlArchive archive(out.get());
  archive.setFlags(flags);
  EXPECT_TRUE(archive.saveAttributes(CString(root), list));
  return textOf(*out);
}

// Loads text; elements may be made as the test's own class only.
bool load(const std::string& text, Attributes& list, const char* root = "Doc", int32_t flags = 0,
          std::vector<const ClassInfo*> classes = {&XmlTestShape::kClassInfo}) {
  // Declared before the archive, so it is destroyed after it; the archive is handed only a raw
  // pointer.
  auto in = memoryStream(text);
  XmlArchive archive(in.get());
  archive.setFlags(flags);
  // The classes belong to this one archive and have to be set before loading starts, because
  // elements are turned into objects during the load.
  archive.setObjectClasses(std::move(classes));
  return archive.loadAttributes(CString(root), list);
}

// The warnings of the debug channel while one of these lives.
using WarningLog = DebugOutputLog;

std::string kindAndText(const Variant& v) {
  String s;
  v.toString(s);
  // The variant's type number is the index here, so the order must follow the type constants. An
  // integer 7 gives "int:7" and the text "7" gives "string:7", which a comparison of the text
  // alone could not tell apart.
  const char* kinds[] = {"empty", "int", "float", "string", "object"};
  return std::string(kinds[v.getType()]) + ":" + toUtf8(s);
}

// A member that is not there gives "missing", while one that holds an empty text gives "string:",
// so the tests can tell the two apart.
std::string member(const Attributes& list, const char* name) {
  Variant v;
  if (!list.getAttribute(v, CString(name))) return "missing";
  return kindAndText(v);
}

AttributeQueue* queueOf(const Attributes& list, const char* name) { return list.getQueue(CString(name)); }

}  // namespace

TEST(XmlArchive, PlainMembersNestedListsObjectsAndQueuesRoundTrip) {
  auto list = makeObject<Attributes>();
  list->setInt64("count", -42);
  list->setAttribute("ratio", Variant(0.25), 0);
  list->setString("title", xmlText("Caf\xC3\xA9 & <bar> \"q\""));
  list->setAttribute("nothing", Variant(), 0);
  auto* nested = new Attributes;
  nested->setInt64("inner", 7);
  // kAdopt passes the reference that new created to the list, so the test does not release the
  // object itself.
  list->setObject("nested", static_cast<IObject*>(nested), IAttributeList::kAdopt);
  auto* shape = new XmlTestShape(5, "five");
  list->setObject("shape", static_cast<IObject*>(shape), IAttributeList::kAdopt);
  // One queue takes a number, a text, a plain list and an object, so the round trip has to keep
  // both the order and the kind of each entry.
  list->queueAttribute("values", Variant(int64_t(1)), 0);
  list->queueAttribute("values", Variant(xmlText("two")), 0);
  auto* element = new Attributes;
  element->setInt64("e", 3);
  list->queueAttribute("values", Variant().setObject(static_cast<IObject*>(element)), IAttributeList::kAdopt);
  list->queueAttribute("values", Variant().setObject(static_cast<IObject*>(new XmlTestShape(9, "nine"))),
                       IAttributeList::kAdopt);

  std::string text = save(*list);
  // Only the start of the root tag is compared. How the quotes, the ampersand and the accented
  // letter of the title are escaped is left to the round trip below.
  EXPECT_NE(text.find("<Doc count=\"-42\" ratio=\"0.25\""), std::string::npos) << text;
  // A nested list or object becomes a child element named after its class, and its member name
  // moves into x:id. Its own plain members become XML attributes.
  EXPECT_NE(text.find("<Attributes x:id=\"nested\" inner=\"7\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<XmlTestShape x:id=\"shape\" x=\"5\" label=\"five\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<List x:id=\"values\">"), std::string::npos) << text;
  // Queue entries have no member name that could serve as an attribute name, so each plain value
  // gets a Data element of its own.
  EXPECT_NE(text.find("<Data value=\"1\"/>"), std::string::npos) << text;

  auto back = makeObject<Attributes>();
  // The default class list of load() admits XmlTestShape, which both the "shape" member and the
  // last queue entry need. The Attributes and List elements come back without being listed.
  ASSERT_TRUE(load(text, *back));
  EXPECT_EQ(member(*back, "count"), "int:-42");
  EXPECT_EQ(member(*back, "ratio"), "float:0.25");
  EXPECT_EQ(member(*back, "title"), "string:Caf\xC3\xA9 & <bar> \"q\"");
  EXPECT_EQ(member(*back, "nothing"), "string:");  // an empty value reads back as an empty text
  Attributes* n = back->getAttributes(CString("nested"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(member(*n, "inner"), "int:7");
  auto* s = unknownCast<XmlTestShape>(back->getObject(CString("shape")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 5);
  EXPECT_EQ(toUtf8(s->label), "five");
  AttributeQueue* q = queueOf(*back, "values");
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->count(), 4);
  EXPECT_EQ(kindAndText(q->getEntry(0)->getValue()), "int:1");
  EXPECT_EQ(kindAndText(q->getEntry(1)->getValue()), "string:two");
  auto* e = unknownCast<Attributes>(q->getEntry(2)->getValue().asObject());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(member(*e, "e"), "int:3");
  auto* s9 = unknownCast<XmlTestShape>(q->getEntry(3)->getValue().asObject());
  ASSERT_NE(s9, nullptr);
  EXPECT_EQ(s9->x, 9);
}

TEST(XmlArchive, StringsKeepTheirTypeInMembersAndInLists) {
  // An XML attribute carries only text, so a reader takes whatever looks like a number for one. A
  // string needs the marker when that would change it: "007" would read as 7 and print as "7", so
  // it is marked, while "7" prints the same and stays plain at the price of coming back as an
  // integer.
  struct Case {
    const char* text;
    const char* backAs;  // what a plain member reads back as
    bool marked;
  } cases[] = {
      {"007", "string:007", true},                      // prints as 7: marked
      {"1.50", "string:1.50", true},                    // prints as 1.5: marked
      {"7", "int:7", false},                            // prints the same: written plain, reads back as the number
      {"abc", "string:abc", false},                     //
      {"", "string:", false},                           //
      {"\xEF\xBF\xB9x", "string:\xEF\xBF\xB9x", true},  // begins with the marker itself: marked again
  };
  for (const Case& c : cases) {
    auto list = makeObject<Attributes>();
    // The same text is stored as a member and as a list entry, so each case tests both forms and a
    // marked text adds two markers to the document.
    list->setString("s", xmlText(c.text));
    list->queueAttribute("l", Variant(xmlText(c.text)), 0);
    std::string text = save(*list);
    size_t markers = 0;
    // Stepping on by a single byte cannot count a marker twice, because its first byte does not
    // occur again within it.
    for (size_t at = text.find("\xEF\xBF\xB9"); at != std::string::npos; at = text.find("\xEF\xBF\xB9", at + 1))
      ++markers;
    // A text that starts with the marker brings one along in each of its two copies. The last case
    // therefore expects 2 added markers plus 2 of its own, 4 in all.
    size_t own = std::string(c.text).rfind("\xEF\xBF\xB9", 0) == 0 ? 2 : 0;
    EXPECT_EQ(markers, (c.marked ? 2u : 0u) + own) << c.text;
    auto back = makeObject<Attributes>();
    ASSERT_TRUE(load(text, *back)) << c.text;
    EXPECT_EQ(member(*back, "s"), c.backAs) << c.text;
    AttributeQueue* q = queueOf(*back, "l");
    ASSERT_NE(q, nullptr);
    // In a list the string keeps its type too ("007" used to come back as 7).
    EXPECT_EQ(kindAndText(q->getEntry(0)->getValue()), c.backAs) << c.text;
  }
}

TEST(XmlArchive, QueuesUnderTheEmptyNameStandInTheParentAndEmptyQueuesLeaveNoTrace) {
  auto list = makeObject<Attributes>();
  // The empty name makes the queue nameless: its entries stand directly under the root instead of
  // inside a List element, and none of them gets an x:id.
  list->queueAttribute("", Variant(xmlText("a")), 0);
  list->queueAttribute("", Variant().setObject(static_cast<IObject*>(new XmlTestShape(1, "one"))),
                       IAttributeList::kAdopt);
  // The queue is set as a ready-made value, because queueAttribute() always brings an entry with
  // it and could not leave a queue empty.
  auto* empty = new AttributeQueue;
  list->setAttribute("empty", Variant().setObject(static_cast<IObject*>(empty)), IAttributeList::kAdopt);
  std::string text = save(*list);
  EXPECT_EQ(text.find("List"), std::string::npos) << text;
  EXPECT_EQ(text.find("empty"), std::string::npos) << text;
  // The whole document is compared here, which also pins the order of the entries and the indent
  // of two spaces.
  EXPECT_NE(text.find("<Doc>\n  <Data value=\"a\"/>\n  <XmlTestShape x=\"1\" label=\"one\"/>\n</Doc>"),
            std::string::npos)
      << text;

  auto back = makeObject<Attributes>();
  ASSERT_TRUE(load(text, *back));
  // An empty queue is therefore not the same after a round trip: the name is gone, rather than
  // leading to a queue without entries.
  EXPECT_FALSE(back->contains(CString("empty")));
  // On reading, nameless children of the root gather in the queue under the empty name, in
  // document order.
  AttributeQueue* q = queueOf(*back, "");
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->count(), 2);
  EXPECT_EQ(kindAndText(q->getEntry(0)->getValue()), "string:a");
  EXPECT_NE(unknownCast<XmlTestShape>(q->getEntry(1)->getValue().asObject()), nullptr);
}

TEST(XmlArchive, NamespaceDeclarationAndCharacterData) {
  auto list = makeObject<Attributes>();
  list->setInt64("v", 1);
  std::string text = save(*list, "Doc", XmlArchive::kNamespace);
  EXPECT_NE(text.find("<Doc xmlns:x=\"urn:dovrin:framework\" v=\"1\"/>"), std::string::npos) << text;
  auto back = makeObject<Attributes>();
  ASSERT_TRUE(load(text, *back));
  // The declaration reads as an ordinary member, so the list itself now holds what kNamespace adds
  // when writing.
  EXPECT_EQ(member(*back, "xmlns:x"), "string:urn:dovrin:framework");
  // Written again with the declaration, the root carries it once.
  std::string again = save(*back, "Doc", XmlArchive::kNamespace);
  // Both the member and the flag ask for the declaration at this point. Writing both would put the
  // same attribute twice on one element, which is not well-formed XML.
  EXPECT_NE(again.find("<Doc xmlns:x=\"urn:dovrin:framework\" v=\"1\"/>"), std::string::npos) << again;

  // Character data kept as a stream and written back as CDATA, in both encodings.
  for (int32_t flags : {int32_t(XmlArchive::kKeepCData), XmlArchive::kKeepCData | XmlArchive::kCDataUtf8}) {
    auto read = makeObject<Attributes>();
    // The content mixes plain text, a CDATA section with markup characters and a letter beyond
    // ASCII. The reader has to join the three pieces into one stream.
    const std::string doc = "<Doc><Attributes x:id=\"n\">one <![CDATA[<two> ]]>\xC3\xA9</Attributes></Doc>";
    ASSERT_TRUE(load(doc, *read, "Doc", flags));
    Attributes* n = read->getAttributes(CString("n"));
    ASSERT_NE(n, nullptr);
    Variant cdata;
    n->getAttribute(cdata, CString("CDATA"));
    auto* data = queryInterfaceOf<IMemoryStream>(cdata.asObject());
    ASSERT_NE(data, nullptr);
    // The bytes are copied out before the release below, which gives back the reference obtained
    // from the interface query.
    std::string bytes(static_cast<const char*>(data->getData()), static_cast<size_t>(data->getLength()));
    data->release();
    if (flags & XmlArchive::kCDataUtf8) {
      EXPECT_EQ(bytes, "one <two> \xC3\xA9");
    } else {
      // Without kCDataUtf8 the stream holds UTF-16, so the unit count is half the byte count: the
      // text has 11 units in 22 bytes, against 12 bytes in UTF-8, where the accented letter takes
      // two.
      std::u16string wide(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
      EXPECT_EQ(wide, u"one <two> \u00E9");
    }
    std::string again = save(*read, "Doc", flags);
    // The flags decide only how the stream is encoded in memory. The written document is the same
    // for both, with the plain text and the CDATA merged into one section.
    EXPECT_NE(again.find("<Attributes x:id=\"n\"><![CDATA[one <two> \xC3\xA9]]></Attributes>"), std::string::npos)
        << again;
    // Without the flag the stream member is left out.
    EXPECT_EQ(save(*read).find("CDATA"), std::string::npos);
    // Reading without the flag drops the character data but keeps the element it stood in.
    auto plain = makeObject<Attributes>();
    ASSERT_TRUE(load(doc, *plain));
    EXPECT_FALSE(plain->getAttributes(CString("n"))->contains(CString("CDATA")));
  }
}

TEST(XmlArchive, ProcessingInstructionsSwitchContent) {
  // The definitions are one text with names separated by spaces. They live in the process-wide
  // registry, so they have to be there before the document is loaded and remain set afterwards.
  Configuration::Registry::instance()->setValue("XML.Parsers", "definitions", Variant("FEATURE_A FEATURE_B"));
  // Asking the archive for its language keeps the test independent of the machine's locale. The
  // value goes into the middle of a comma-separated list to show that every entry is compared, not
  // just the first.
  const std::string language = XmlArchive::getLanguage();
  // Each instruction decides about the elements that follow it, up to the next instruction. One
  // without a value, such as "platform" alone, switches content on again, and so does an unknown
  // one: "other" follows a language section that is off, yet its element is read.
  const std::string doc =
      "<Doc>"
      "<?platform win?><Attributes x:id=\"win\"/>"
      "<?platform64 1?><Attributes x:id=\"bits64\"/>"
      "<?platform64 0?><Attributes x:id=\"bits32\"/>"
      "<?language xx," +
      language +
      ",yy?><Attributes x:id=\"ourLanguage\"/>"
      "<?platform linux?><Attributes x:id=\"linux\"/>"
      "<?not:platform win?><Attributes x:id=\"notwin\"/>"
      "<?platform_arch win_x86?><Attributes x:id=\"winx86\"/>"
      "<?nested:platform_arch win_x86?><Attributes x:id=\"nestedoff\"/>"
      "<?platform?><Attributes x:id=\"on\"/>"
      "<?config Debug?><Attributes x:id=\"debug\"/>"
      "<?config RELEASE?><Attributes x:id=\"release\"/>"
      "<?defined FEATURE_B?><Attributes x:id=\"definedB\"/>"
      "<?defined FEATURE_C?><Attributes x:id=\"definedC\"/>"
      "<?not:defined FEATURE_C?><Attributes x:id=\"notC\"/>"
      "<?language zz-never?><Attributes x:id=\"otherLanguage\"/>"
      "<?other anything?><Attributes x:id=\"other\"/>"
      "</Doc>";
  auto list = makeObject<Attributes>();
  ASSERT_TRUE(load(doc, *list));
  // Exactly one of the two platform64 elements may survive. With pointers of 8 bytes "bits64"
  // belongs to this list and "bits32" to the other; with smaller pointers they change places.
  const char* on[] = {"linux",   "notwin",      "on",
                      "release", "definedB",    "notC",
                      "other",   "ourLanguage", sizeof(void*) == 8 ? "bits64" : "bits32"};
  const char* off[] = {
      "win", "winx86", "nestedoff", "debug", "definedC", "otherLanguage", sizeof(void*) == 8 ? "bits32" : "bits64"};
  for (const char* id : on) EXPECT_TRUE(list->contains(CString(id))) << id;
  for (const char* id : off) EXPECT_FALSE(list->contains(CString(id))) << id;

  // A switched-off section reaches across element boundaries until the next
  // instruction; nested keeps it off.
  auto across = makeObject<Attributes>();
  // "platform win" is off, so "a" is skipped together with its child. "not:platform win" would
  // hold by itself, but the nested prefix ties it to the section before, so "c" stays off. The
  // bare "platform" then ends the section and "d" is read.
  ASSERT_TRUE(
      load("<Doc><?platform win?><Attributes x:id=\"a\"><Attributes x:id=\"b\"/></Attributes>"
           "<?nested:not:platform win?><Attributes x:id=\"c\"/><?platform?><Attributes x:id=\"d\"/></Doc>",
           *across));
  EXPECT_FALSE(across->contains(CString("a")));
  EXPECT_FALSE(across->contains(CString("c")));
  EXPECT_TRUE(across->contains(CString("d")));
}

TEST(XmlArchive, BadDocumentsFailAndAddNothing) {
  const std::string bad[] = {
      "<Other a=\"1\"/>",                                    // another root element
      "<Doc a=\"1\"><Attributes x:id=\"n\" b=\"2\">",        // truncated
      "<Doc a=\"1\"><Attributes x:id=\"n\"></Doc>",          // wrong nesting
      "<Doc a=\"1\">\xFF\xFE</Doc>",                         // bad encoding
      "<!DOCTYPE Doc [<!ENTITY e \"x\">]><Doc a=\"&e;\"/>",  // entity declaration
      "",
  };
  for (const std::string& doc : bad) {
    auto list = makeObject<Attributes>();
    // The member set beforehand shows that a failed load leaves the list as it was. Several
    // documents have a valid a="1" on the root before the error, and the count must still be 1.
    list->setInt64("kept", 1);
    EXPECT_FALSE(load(doc, *list)) << doc;
    EXPECT_EQ(list->countAttributes(), 1) << doc;
    EXPECT_EQ(member(*list, "kept"), "int:1");
  }
  // Deep nesting fails too.
  std::string deep = "<Doc>";
  // The tags are balanced and the document is well-formed, so nothing but its depth can make the
  // load fail.
  for (int i = 0; i < 300; ++i) deep += "<Attributes x:id=\"d\">";
  for (int i = 0; i < 300; ++i) deep += "</Attributes>";
  deep += "</Doc>";
  auto list = makeObject<Attributes>();
  EXPECT_FALSE(load(deep, *list));
  EXPECT_TRUE(list->isEmpty());

  // With kIgnoreParseErrors what was read before the error stays.
  auto partial = makeObject<Attributes>();
  // "Oops" is never closed, so the document is broken, yet the load reports success. The root's
  // attribute and the element "n" were complete before the error and are kept.
  EXPECT_TRUE(
      load("<Doc a=\"1\"><Attributes x:id=\"n\" b=\"2\"/><Oops>", *partial, "Doc", XmlArchive::kIgnoreParseErrors));
  EXPECT_EQ(member(*partial, "a"), "int:1");
  EXPECT_NE(partial->getAttributes(CString("n")), nullptr);
}

// XML names may hold letters beyond ASCII, member names may not: such a
// letter becomes '_', so a list read from such a document can be saved (a
// user settings file with one would otherwise never be written again).
TEST(XmlArchive, NamesBeyondAsciiReadAsNamesThatWriteBack) {
  auto list = makeObject<Attributes>();
  // The replacement works by letter, not by byte: the accented letter takes two bytes in UTF-8 but
  // leaves a single '_', and a name made of one such letter becomes "_".
  ASSERT_TRUE(load("<Doc caf\xC3\xA9=\"1\" x\xCE\xA9y=\"2\"><Attributes x:id=\"n\" \xC3\x9F=\"3\"/></Doc>", *list));
  EXPECT_EQ(member(*list, "caf_"), "int:1");
  EXPECT_EQ(member(*list, "x_y"), "int:2");
  const std::string saved = save(*list);
  EXPECT_NE(saved.find("<Attributes x:id=\"n\" _=\"3\"/>"), std::string::npos) << saved;
  auto back = makeObject<Attributes>();
  ASSERT_TRUE(load(saved, *back));
  // The second save must equal the first, which shows that the replaced names are stable and do
  // not change again with each round trip.
  EXPECT_EQ(save(*back), saved);
}

TEST(XmlArchive, UnknownClassesAndFailedLoadsAreDroppedWithTheirSubtree) {
  // The switch is static because the archive creates the object itself, leaving the test no
  // instance to prepare. It is shared by all shapes and so is set explicitly before use.
  XmlTestShape::failLoad = false;
  auto list = makeObject<Attributes>();
  // An unknown class does not fail the load. Its child must not move up into the parent either,
  // and reading goes on with the sibling after it.
  ASSERT_TRUE(
      load("<Doc><NoSuchClass x:id=\"u\"><Attributes x:id=\"inner\"/></NoSuchClass>"
           "<XmlTestShape x:id=\"s\" x=\"3\"/></Doc>",
           *list));
  EXPECT_FALSE(list->contains(CString("u")));
  EXPECT_FALSE(list->contains(CString("inner")));
  EXPECT_NE(unknownCast<XmlTestShape>(list->getObject(CString("s"))), nullptr);

  XmlTestShape::failLoad = true;
  auto refused = makeObject<Attributes>();
  ASSERT_TRUE(load("<Doc><XmlTestShape x:id=\"s\" x=\"3\"/></Doc>", *refused));
  // Switched back right after the load, so that shapes read by later tests load normally again.
  XmlTestShape::failLoad = false;
  EXPECT_FALSE(refused->contains(CString("s")));
}

// An element names a class, so a document could make any registered class:
// only those the caller expects are made, the rest are refused with a
// warning (a bounded number of them) and dropped with their subtree.
TEST(XmlArchive, ElementsMakeOnlyTheClassesTheCallerExpects) {
  const std::string doc =
      "<Doc><XmlTestShape x:id=\"s\" x=\"3\"/><Url x:id=\"u\" url=\"file:///a\"/>"
      "<Configuration x:id=\"c\"><Attribute id=\"Refused.Section.key\" value=\"1\"/></Configuration><Section "
      "x:id=\"t\" path=\"p\"/>"
      "<Attributes x:id=\"plain\" v=\"2\"/></Doc>";
  {
    // The log collects warnings only while it exists, so it has to be created before the load.
    WarningLog log;
    auto list = makeObject<Attributes>();
    ASSERT_TRUE(load(doc, *list));
    EXPECT_NE(unknownCast<XmlTestShape>(list->getObject(CString("s"))), nullptr);
    EXPECT_NE(list->getAttributes(CString("plain")), nullptr);  // plain lists are no objects of a class
    for (const char* refused : {"u", "c", "t"}) EXPECT_FALSE(list->contains(CString(refused))) << refused;
    Variant v;
    // Refusing the Configuration element must also keep its record from taking effect, since a
    // value in the registry would be visible to the whole process.
    EXPECT_FALSE(Configuration::Registry::instance()->getValue(v, "Refused.Section", "key"));
    ASSERT_EQ(log.lines.size(), 4u);  // Url, the record inside Configuration, Configuration, Section
    EXPECT_NE(log.lines[0].find("\"Url\" is not expected here"), std::string::npos) << log.lines[0];
  }
  {
    // Nothing expected: nothing made, not even the test's own class.
    auto list = makeObject<Attributes>();
    // An empty list of classes means that none is allowed; it does not lift the restriction.
    ASSERT_TRUE(load(doc, *list, "Doc", 0, {}));
    EXPECT_FALSE(list->contains(CString("s")));
    // A base class admits its subclasses.
    auto all = makeObject<Attributes>();
    ASSERT_TRUE(load(doc, *all, "Doc", 0, {&Object::kClassInfo}));
    EXPECT_NE(unknownCast<Url>(all->getObject(CString("u"))), nullptr);
  }
  {
    WarningLog log;
    std::string many = "<Doc>";
    for (int i = 0; i < 20; ++i) many += "<Url/>";
    auto list = makeObject<Attributes>();
    ASSERT_TRUE(load(many + "</Doc>", *list));
    // Of the 20 refused elements the first 8 get a warning each. The ninth line sums up the other
    // 12, so a long document cannot flood the log.
    ASSERT_EQ(log.lines.size(), 9u);  // eight of their own, then one for the rest
    EXPECT_NE(log.lines.back().find("12 more"), std::string::npos) << log.lines.back();
  }
}

TEST(XmlArchive, WritingFailsForObjectsThatCannotBeWritten) {
  {
    // An object whose save fails: saveObject writes nothing.
    XmlTestShape shape(1, "x");
    shape.failSave = true;
    auto out = memoryStream();
    XmlArchive archive(out.get());
    EXPECT_FALSE(archive.saveObject(CString("Doc"), shape));
    // The stream stays empty, so a failing object leaves no opening tag or half an element behind.
    EXPECT_EQ(textOf(*out), "");
  }
  {
    // A member that is no framework object.
    auto foreign = memoryStream();
    auto list = makeObject<Attributes>();
    // The stream is shared rather than adopted, because the local variable keeps its own
    // reference. It offers no IObject, so the archive finds no class name to write.
    list->setAttribute("f", Variant().setObject(static_cast<IStream*>(foreign.get())), IAttributeList::kShare);
    auto out = memoryStream();
    XmlArchive archive(out.get());
    EXPECT_FALSE(archive.saveAttributes(CString("Doc"), *list));
  }
  {
    // A list that contains itself fails instead of running away.
    auto list = makeObject<Attributes>();
    list->setObject("self", static_cast<IObject*>(list.get()), IAttributeList::kNone);
    auto out = memoryStream();
    XmlArchive archive(out.get());
    EXPECT_FALSE(archive.saveAttributes(CString("Doc"), *list));
  }
  {
    // A plain member whose name XML cannot carry.
    auto list = makeObject<Attributes>();
    // A plain member's name becomes an XML attribute name, which may not contain a space.
    list->setInt64("two words", 1);
    auto out = memoryStream();
    XmlArchive archive(out.get());
    EXPECT_FALSE(archive.saveAttributes(CString("Doc"), *list));
  }
}

TEST(XmlArchive, ObjectsRoundTripThroughSaveObjectAndLoadObject) {
  PersistentAttributes source;
  // This name would fail in a plain list. A PersistentAttributes writes each member as a record
  // that carries the name as an attribute value, where spaces and dots are allowed.
  source.setString("odd name.with dots", xmlText("v"));
  auto out = memoryStream();
  {
    XmlArchive archive(out.get());
    ASSERT_TRUE(archive.saveObject(CString("Stored"), source));
  }
  PersistentAttributes target;
  auto in = memoryStream(textOf(*out));
  XmlArchive archive(in.get());
  // Without this class the records would be refused like any other unexpected element, and the
  // target would stay empty.
  archive.setObjectClasses({&Attribute::kClassInfo});  // the records of a PersistentAttributes
  ASSERT_TRUE(archive.loadObject(CString("Stored"), target));
  EXPECT_EQ(member(target, "odd name.with dots"), "string:v");
  // A second stream over the same text, since the first one has already been read.
  auto again = memoryStream(textOf(*out));
  XmlArchive wrongRoot(again.get());
  PersistentAttributes untouched;
  EXPECT_FALSE(wrongRoot.loadObject(CString("Other"), untouched));
  EXPECT_TRUE(untouched.isEmpty());
}
