// XML parse and write of the text library.
#include "platform/text/xmllibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/textlibrary.h"
#include "tests/platform/text/bytestream.h"

namespace {

// Endless input: a prefix, then the same piece for ever.
class EndlessStream final : public IStream {
 public:
  EndlessStream(std::string prefix, std::string piece) : prefix_(std::move(prefix)), piece_(std::move(piece)) {}
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  // These objects live on the stack, so the counts are constants and release never deletes
  // anything.
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  int32_t read(void* dst, int32_t count) override {
    auto* d = static_cast<char*>(dst);
    for (int32_t i = 0; i < count;) {  // copies whole runs: the parse reads tens of megabytes
      // Serves the prefix until pos_ passes it, then the piece over and over. With a prefix of 3
      // and a piece of 1007 bytes, positions 3 and 1010 both map to offset 0 of the piece. The
      // piece must not be empty, because the offset is taken modulo its size.
      const std::string& from = pos_ < prefix_.size() ? prefix_ : piece_;
      size_t at = pos_ < prefix_.size() ? pos_ : (pos_ - prefix_.size()) % piece_.size();
      // Copies up to the end of the current run or of the request, whichever comes first; the
      // outer loop then picks the next run.
      size_t n = std::min(from.size() - at, static_cast<size_t>(count - i));
      std::memcpy(d + i, from.data() + at, n);
      i += static_cast<int32_t>(n);
      pos_ += n;
    }
    // The full count is always delivered, so the reader never sees an end of input and has to stop
    // by itself.
    return count;
  }
  int32_t write(const void*, int32_t) override { return -1; }
  int64_t tell() override { return static_cast<int64_t>(pos_); }
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return -1; }

 private:
  std::string prefix_, piece_;
  size_t pos_ = 0;
};

std::string utf8(const char16_t* chars, int32_t count) {
  std::string out;
  IString* s = CreateString(chars, count);
  // A UTF-16 unit needs at most three bytes in UTF-8, so four per unit plus the NUL is always
  // enough.
  std::string buffer(static_cast<size_t>(s->length()) * 4 + 1, '\0');
  int32_t n = s->toCString(TextEncoding::UTF8, buffer.data(), static_cast<int32_t>(buffer.size()));
  s->release();
  return buffer.substr(0, n < 0 ? 0 : static_cast<size_t>(n));
}
std::string utf8(const IString& s) { return utf8(s.data(), s.length()); }

// Records every event as a line; answers 1 from event number stopAt on.
class Recorder final : public IXmlHandler {
 public:
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  // Attributes are written in the dictionary's index order, so the expected lines also pin down
  // that order.
  tresult startElement(const IString& name, IStringDictionary& attributes) override {
    std::string line = "<" + utf8(name);
    for (int32_t i = 0; i < attributes.countEntries(); ++i)
      line += " " + utf8(*attributes.getEntryKey(i)) + "=" + utf8(*attributes.getEntryValue(i));
    return log(line);
  }
  tresult endElement(const IString& name) override { return log("/" + utf8(name)); }
  // The text comes with a count, which is passed on so that nothing here relies on a terminator.
  tresult characterData(const char16_t* chars, int32_t count) override { return log("'" + utf8(chars, count)); }
  tresult processingInstruction(const IString& target, const IString& data) override {
    return log("?" + utf8(target) + "|" + utf8(data));
  }
  tresult startCData() override { return log("[["); }
  tresult endCData() override { return log("]]"); }

  tresult log(std::string line) {
    events.push_back(std::move(line));
    // The event is stored before the answer is given, so with stopAt = 2 the second event is still
    // recorded and is the one that stops the parse.
    return static_cast<int32_t>(events.size()) >= stopAt ? 1 : 0;
  }
  std::vector<std::string> events;
  int32_t stopAt = 1 << 30;
};

// The recorder is handed over by address and must outlive the parse; the parser is released before
// returning, while the events stay with the caller.
tresult parseText(const std::string& text, Recorder& recorder, bool dropWhitespace = false) {
  ByteStream in(text);
  IXmlParser* parser = CreateXmlParser();
  parser->setHandler(&recorder);
  parser->setOption(dropWhitespace);
  tresult r = parser->parse(&in);
  parser->release();
  return r;
}

IString* str(const char16_t* text) { return CreateString(text); }

// A dictionary built from {key, value} pairs (count 1).
IStringDictionary* dict(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries) {
  IStringDictionary* d = CreateStringDictionary();
  for (auto& [k, v] : entries) {
    IString* ks = str(k);
    IString* vs = str(v);
    d->appendEntry(*ks, *vs);
    // Gives up only the references made here; the dictionary must still serve the entry when it is
    // read later.
    ks->release();
    vs->release();
  }
  return d;
}

}  // namespace

TEST(XmlParser, HandsOnElementsAttributesTextAndInstructionsInOrder) {
  Recorder r;
  ASSERT_EQ(parseText("<?xml version=\"1.0\"?>\n<root a=\"1\" b=\"x &amp; &lt;y&gt; &#x263A;\">"
                      "<?platform win?>hi<child/><![CDATA[<raw>]]></root>",
                      r),
            kResultOk);
  // The XML declaration and the line break after it raise no event. References in attribute values
  // arrive resolved, with &#x263A; as the bytes E2 98 BA, and the empty element raises both a
  // start and an end.
  std::vector<std::string> want{
      "<root a=1 b=x & <y> \xE2\x98\xBA", "?platform|win", "'hi", "<child", "/child", "[[", "'<raw>", "]]", "/root"};
  EXPECT_EQ(r.events, want);
}

TEST(XmlParser, WhitespaceOptionDropsIndentationOnly) {
  const std::string doc = "<a>\n  <b> x </b>\n</a>";
  Recorder keep, drop;
  ASSERT_EQ(parseText(doc, keep), kResultOk);
  ASSERT_EQ(parseText(doc, drop, true), kResultOk);
  EXPECT_EQ(keep.events, (std::vector<std::string>{"<a", "'\n  ", "<b", "' x ", "/b", "'\n", "/a"}));
  // Only runs made up wholly of whitespace are dropped; " x " keeps its blanks.
  EXPECT_EQ(drop.events, (std::vector<std::string>{"<a", "<b", "' x ", "/b", "/a"}));
}

TEST(XmlParser, ReadsUtf16DocumentsWithByteOrderMark) {
  std::string doc("\xFF\xFE", 2);
  const char16_t text[] = u"<a v=\"\u00E9\"/>";
  // The std::u16string leaves out the array's closing NUL, which a loop over the array itself
  // would add to the document.
  for (char16_t c : std::u16string(text)) {
    // The low byte goes first to agree with the mark FF FE: U+00E9 becomes E9 00.
    doc.push_back(static_cast<char>(c & 0xFF));
    doc.push_back(static_cast<char>(c >> 8));
  }
  Recorder r;
  ASSERT_EQ(parseText(doc, r), kResultOk);
  EXPECT_EQ(r.events, (std::vector<std::string>{"<a v=\xC3\xA9", "/a"}));
}

TEST(XmlParser, RefusesEntityDeclarationsAndExternalEntities) {
  // Each document must be refused, whether its entity is used in the content, used inside the
  // DOCTYPE, or never declared. XML predefines just five entities, and nbsp is not among them.
  const char* documents[] = {
      // entity expansion bomb
      "<!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;\">]><a>&y;</a>",
      // external entity
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
      // external parameter entity
      "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><a/>",
      // undeclared entity
      "<a>&nbsp;</a>",
  };
  for (const char* doc : documents) {
    Recorder r;
    EXPECT_EQ(parseText(doc, r), kResultFalse) << doc;
    // Events may have been raised before the refusal, so they are searched too: neither the
    // external path nor expanded text may show up in them.
    for (const std::string& e : r.events) EXPECT_EQ(e.find("passwd"), std::string::npos);
    for (const std::string& e : r.events) EXPECT_EQ(e.find("xxxx"), std::string::npos);
  }
}

TEST(XmlParser, MalformedInputFailsCleanly) {
  // The bad UTF-8 case has C3, which announces a second byte, followed by 28, which is no
  // continuation byte.
  struct Case {
    const char* what;
    std::string doc;
  } cases[] = {
      {"truncated", "<a><b>"},
      {"wrong nesting", "<a><b></a></b>"},
      {"bad UTF-8", std::string("<a v=\"\xC3\x28\"/>")},
      {"two roots", "<a/><b/>"},
      {"empty", ""},
      {"duplicate attribute", "<a x=\"1\" x=\"2\"/>"},
      {"too deep", ""},
  };
  // Build the deep document for the last case.
  std::string deep;
  // Counting up to and including kXmlMaxDepth nests one level too many. The document is otherwise
  // well formed, so depth alone can make it fail.
  for (int i = 0; i <= kXmlMaxDepth; ++i) deep += "<d>";
  for (int i = 0; i <= kXmlMaxDepth; ++i) deep += "</d>";
  // Index 6 is the "too deep" row, whose text is empty until now; a row inserted before it would
  // shift this index.
  cases[6].doc = deep;
  for (const Case& c : cases) {
    Recorder r;
    EXPECT_EQ(parseText(c.doc, r), kResultFalse) << c.what;
  }
  // Exactly at the depth bound is fine.
  std::string ok;
  for (int i = 0; i < kXmlMaxDepth; ++i) ok += "<d>";
  for (int i = 0; i < kXmlMaxDepth; ++i) ok += "</d>";
  Recorder r;
  EXPECT_EQ(parseText(ok, r), kResultOk);
}

TEST(XmlParser, HugeTextAndEndlessDocumentsStopAtTheirBounds) {
  Recorder text;
  // One character over the bound, in a document that is otherwise valid.
  std::string huge = "<a>" + std::string(static_cast<size_t>(kXmlMaxTextLength) + 1, 'x') + "</a>";
  EXPECT_EQ(parseText(huge, text), kResultFalse);
  // Whatever events came before the failure, none may carry a large part of the text.
  for (const std::string& e : text.events) EXPECT_LT(e.size(), 100u);
  Recorder value;
  std::string hugeValue = "<a v=\"" + std::string(static_cast<size_t>(kXmlMaxTextLength) + 1, 'x') + "\"/>";
  EXPECT_EQ(parseText(hugeValue, value), kResultFalse);
  // Attributes are delivered together with the start of their element, so a value that is too long
  // means that not even that event is raised.
  EXPECT_TRUE(value.events.empty());

  // Comments raise no events: the bound on the document's size stops it.
  Recorder endless;
  EndlessStream in("<a>", "<!--" + std::string(1000, 'c') + "-->");
  IXmlParser* parser = CreateXmlParser();
  parser->setHandler(&endless);
  EXPECT_EQ(parser->parse(&in), kResultFalse);
  parser->release();
  // tell() counts the bytes taken from the stream, and the parser may have read ahead of the point
  // where it stopped; the extra 128 KiB allows for that.
  EXPECT_LT(in.tell(), kXmlMaxDocumentSize + 128 * 1024);
}

TEST(XmlParser, AHandlerAnswerOtherThanZeroStopsTheParse) {
  Recorder r;
  r.stopAt = 2;
  EXPECT_EQ(parseText("<a><b/><c/></a>", r), kResultFalse);
  // The parse ends right after the second event: the end of b and everything about c are missing.
  EXPECT_EQ(r.events, (std::vector<std::string>{"<a", "<b"}));

  IXmlParser* parser = CreateXmlParser();
  ByteStream in("<a/>");
  EXPECT_EQ(parser->parse(&in), kInvalidArgument);  // no handler
  parser->setHandler(&r);
  // The handler has been set by now, so the null stream is the only reason left for the refusal.
  EXPECT_EQ(parser->parse(nullptr), kInvalidArgument);
  parser->release();
}

TEST(XmlWriter, WritesWhatTheParserReadsBack) {
  ByteStream out;
  IXmlWriter* w = CreateXmlWriter();
  IString* root = str(u"Settings");
  IString* child = str(u"x:Item");
  IStringDictionary* attrs =
      dict({{u"plain", u"a&b<c>\"d\""}, {u"lines", u"1\t2\n3\r4"}, {u"marks", u"\uFFF9007 \U0001F600 \u00E9"}});
  ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
  // The last argument says whether the element is closed at once. With false it stays open and the
  // depth becomes 1; with true, as for the child below, the depth does not change.
  ASSERT_EQ(w->startElement(*root, attrs, false), kResultOk);
  EXPECT_EQ(w->getDepth(), 1);
  ASSERT_EQ(w->startElement(*child, nullptr, true), kResultOk);
  EXPECT_EQ(w->getDepth(), 1);
  ASSERT_EQ(w->endElement(*root), kResultOk);
  EXPECT_EQ(w->getDepth(), 0);
  ASSERT_EQ(w->endDocument(), kResultOk);
  w->release();
  attrs->release();
  root->release();
  child->release();

  // Searching backwards from position 0 can match only at the very start, so this checks the first
  // bytes of the output.
  EXPECT_EQ(out.data_.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(out.data_.find("\n  <x:Item/>\n</Settings>"), std::string::npos);
  Recorder r;
  // The writer indents its output, so whitespace is dropped here; otherwise the indentation would
  // show up as extra text events. In the expected list the literal is split after \xB9, since the
  // digits 007 would otherwise extend that escape.
  ASSERT_EQ(parseText(out.data_, r, true), kResultOk);
  EXPECT_EQ(r.events, (std::vector<std::string>{"<Settings plain=a&b<c>\"d\" lines=1\t2\n3\r4 marks=\xEF\xBF\xB9"
                                                "007 \xF0\x9F\x98\x80 \xC3\xA9",
                                                "<x:Item", "/x:Item", "/Settings"}));
}

TEST(XmlWriter, CDataSectionsKeepTheirTextExactly) {
  // Holds "]]>", which would end a CDATA section early, so the writer has to divide it in a way
  // that reads back whole. The &amp; must return as these five characters, because references are
  // not resolved inside CDATA.
  const std::string text = "a ]]> b <c> &amp; \xC3\xA9";
  ByteStream utf8Data(text);
  std::u16string wide = u"wide ]]> \u00E9";
  // Takes the bytes of the UTF-16 text as they lie in memory; this is the form writeCData expects
  // when it is given no encoding.
  ByteStream wideData(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  ByteStream out;
  IXmlWriter* w = CreateXmlWriter();
  IString* a = str(u"a");
  TextEncoding enc = TextEncoding::UTF8;
  ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
  // The refusal does not spoil the writer: the same document goes on and is finished below.
  EXPECT_EQ(w->writeCData(&utf8Data, &enc), kResultFalse);  // outside an element
  ASSERT_EQ(w->startElement(*a, nullptr, false), kResultOk);
  ASSERT_EQ(w->writeCData(&utf8Data, &enc), kResultOk);
  ASSERT_EQ(w->endElement(*a), kResultOk);
  ASSERT_EQ(w->endDocument(), kResultOk);
  w->release();

  Recorder r;
  ASSERT_EQ(parseText(out.data_, r), kResultOk);
  std::string joined;
  // The text may arrive in several pieces and sections, so only the text events are joined,
  // without their leading quote; markers and element events are skipped.
  for (const std::string& e : r.events)
    if (e[0] == '\'') joined += e.substr(1);
  EXPECT_EQ(joined, text);

  ByteStream out2;
  w = CreateXmlWriter();
  ASSERT_EQ(w->beginDocument(&out2, TextEncoding::UTF8), kResultOk);
  ASSERT_EQ(w->startElement(*a, nullptr, false), kResultOk);
  ASSERT_EQ(w->writeCData(&wideData, nullptr), kResultOk);
  ASSERT_EQ(w->endElement(*a), kResultOk);
  ASSERT_EQ(w->endDocument(), kResultOk);
  w->release();
  a->release();
  Recorder r2;
  ASSERT_EQ(parseText(out2.data_, r2), kResultOk);
  joined.clear();
  for (const std::string& e : r2.events)
    if (e[0] == '\'') joined += e.substr(1);
  EXPECT_EQ(joined, "wide ]]> \xC3\xA9");
}

TEST(XmlWriter, RefusesWhatWouldNotReadBack) {
  // Every row has a single fault: the first five have a bad element or attribute name with a valid
  // value, and the last three have valid names with a character that XML does not allow.
  struct Case {
    const char* what;
    const char16_t* element;
    const char16_t* key;
    std::u16string value;
  } cases[] = {
      {"element name with a blank", u"a b", u"k", u"v"},
      {"element name starting with a digit", u"1a", u"k", u"v"},
      {"empty element name", u"", u"k", u"v"},
      {"empty attribute name", u"a", u"", u"v"},
      {"attribute name with a slash", u"a", u"k/", u"v"},
      {"control character", u"a", u"k", std::u16string(u"x\u0001y")},
      {"unpaired surrogate", u"a", u"k", std::u16string(1, char16_t(0xD800))},
      {"non-character", u"a", u"k", u"\uFFFE"},
  };
  for (const Case& c : cases) {
    ByteStream out;
    IXmlWriter* w = CreateXmlWriter();
    IString* e = str(c.element);
    IStringDictionary* d = CreateStringDictionary();
    IString* k = str(c.key);
    // Passes the length explicitly, so the value is taken whole whatever units it contains.
    IString* v = CreateString(c.value.data(), static_cast<int32_t>(c.value.size()));
    d->appendEntry(*k, *v);
    ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
    // The element would be closed at once if accepted, so the failing endDocument below shows that
    // the refused one was not counted as a root.
    EXPECT_EQ(w->startElement(*e, d, true), kResultFalse) << c.what;
    EXPECT_EQ(w->endDocument(), kResultFalse) << c.what;  // no root
    w->release();
    d->release();
    e->release();
    k->release();
    v->release();
  }
}

TEST(XmlWriter, StructureErrorsAndFailedWritesAreReported) {
  IString* a = str(u"a");
  IString* b = str(u"b");
  {
    ByteStream out;
    IXmlWriter* w = CreateXmlWriter();
    EXPECT_EQ(w->beginDocument(&out, TextEncoding::UTF16LE), kInvalidArgument);
    EXPECT_EQ(w->beginDocument(nullptr, TextEncoding::UTF8), kInvalidArgument);
    // The two refused calls above leave the writer usable, so the same object can still begin a
    // document.
    ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
    EXPECT_EQ(w->endElement(*a), kResultFalse);  // nothing open
    ASSERT_EQ(w->startElement(*a, nullptr, false), kResultOk);
    EXPECT_EQ(w->endElement(*b), kResultFalse);  // not the open element
    EXPECT_EQ(w->endDocument(), kResultFalse);   // still open
    // The wrong name and the early endDocument changed nothing: "a" is still the open element and
    // can be closed normally.
    ASSERT_EQ(w->endElement(*a), kResultOk);
    EXPECT_EQ(w->startElement(*b, nullptr, true), kResultFalse);  // second root
    // The refused second root does no harm to the finished first one, so the document still ends
    // well.
    EXPECT_EQ(w->endDocument(), kResultOk);
    w->release();
  }
  {
    ByteStream out;
    // The declaration alone is 38 bytes, so the stream fills up before any element is written.
    out.limit_ = 10;  // the stream takes less than the declaration
    IXmlWriter* w = CreateXmlWriter();
    (void)w->beginDocument(&out, TextEncoding::UTF8);
    w->startElement(*a, nullptr, true);
    // Whichever call first met the short write, the failure has to be remembered until here, so a
    // caller who checks only endDocument still learns of it.
    EXPECT_EQ(w->endDocument(), kResultFalse);
    w->release();
  }
  a->release();
  b->release();
}
