/*
 * Runs the HTML and the plain document writer through the same calls. A document is opened on a
 * stream with beginDocument, filled with headings, elements and tables, and closed with finish,
 * which succeeds only once everything opened is closed. Calls out of order or with bad arguments
 * have to be refused without harming the document, so a test can go on with the right call after a
 * wrong one.
 */
#include <gtest/gtest.h>

#include <string>

#include "bytestream.h"
#include "platform/text/idocumentwriter.h"

namespace {

struct Writer {
  explicit Writer(const UID& classId) : writer(CreateDocumentWriter(classId)) {}
  ~Writer() {
    // Creation gives null for an unknown class id, so there may be nothing to release.
    if (writer) writer->release();
  }
  IDocumentWriter* operator->() const { return writer; }
  IDocumentWriter* writer;
};

TEST(DocumentWriter, EveryCallIsCheckedBeforeItWrites) {
  EXPECT_EQ(CreateDocumentWriter(UID{}), nullptr);
  for (const UID* classId : {&kHtmlDocumentWriterClassId, &kPlainDocumentWriterClassId}) {
    ByteStream out;  // outlives the writer, which holds it
    Writer w(*classId);
    ASSERT_NE(w.writer, nullptr);
    EXPECT_EQ(w->writeHeading(1, u"early"), kResultFalse);  // no document yet
    // The refused encoding must not open the document, since the next call has to succeed on the
    // same writer.
    EXPECT_EQ(w->beginDocument(&out, TextEncoding::ASCII), kInvalidArgument);
    ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
    EXPECT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kInvalidArgument);
    // The closing tag would end the style element early and let the rest through as markup; the
    // plain writer refuses it as well.
    EXPECT_EQ(w->setStyleSheet(u"p { }</style><script>"), kInvalidArgument);
    EXPECT_EQ(w->startElement("Body"), kResultFalse);
    EXPECT_EQ(w->startElement("html"), kResultOk);
    EXPECT_EQ(w->endElement("body"), kResultFalse);
    EXPECT_EQ(w->writeHeading(7, u"deep"), kInvalidArgument);
    const char16_t* cells[3] = {u"a", u"b", u"c"};
    EXPECT_EQ(w->writeRow(cells, 1), kResultFalse);  // outside a table
    EXPECT_EQ(w->beginTable(0), kInvalidArgument);
    ASSERT_EQ(w->beginTable(2), kResultOk);
    // The table was opened with two columns, so a row of three cells does not fit.
    EXPECT_EQ(w->writeRow(cells, 3), kResultFalse);
    // A refused finish leaves the document open, so it can be tried again after each missing end.
    EXPECT_EQ(w->finish(), kResultFalse);  // the table is open
    EXPECT_EQ(w->endTable(), kResultOk);
    EXPECT_EQ(w->finish(), kResultFalse);  // so is "html"
    EXPECT_EQ(w->endElement("html"), kResultOk);
    EXPECT_EQ(w->finish(), kResultOk);
  }
}

TEST(DocumentWriter, TextThatNoDocumentCanCarryBecomesAReplacementCharacter) {
  struct Case {
    const UID* classId;
    const char* expected;
  } cases[] = {
      {&kHtmlDocumentWriterClassId,
       "<h2>a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c&#39;\xF0\x9F\x8E\xB5</h2>\n"},
      {&kPlainDocumentWriterClassId,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c'\xF0\x9F\x8E\xB5\n-------\n"},
  };
  // 0x01 is a control character and 0xD800 half a surrogate pair with no partner, so each becomes
  // U+FFFD. 0xD83C and 0xDFB5 form a valid pair, U+1F3B5, and come out as four UTF-8 bytes.
  const char16_t text[] = {u'a', 0x01, u'b', 0xD800, u'c', u'\'', 0xD83C, 0xDFB5, 0};
  for (const Case& c : cases) {
    ByteStream out;
    Writer w(*c.classId);
    ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
    ASSERT_EQ(w->writeHeading(2, text), kResultOk);
    ASSERT_EQ(w->finish(), kResultOk);
    // The plain underline has seven dashes for seven characters: the surrogate pair counts once,
    // although the text holds eight UTF-16 units.
    EXPECT_EQ(out.data_, c.expected);
  }
}

TEST(DocumentWriter, AStreamThatRefusesTheDocumentFailsTheFinish) {
  ByteStream out;
  Writer w(kPlainDocumentWriterClassId);
  // The heading is still accepted with this limit; that the stream took too little shows only when
  // finish is called.
  out.limit_ = 4;
  ASSERT_EQ(w->beginDocument(&out, TextEncoding::UTF8), kResultOk);
  ASSERT_EQ(w->writeHeading(1, u"A title longer than the stream takes"), kResultOk);
  EXPECT_EQ(w->finish(), kResultFalse);
}

}  // namespace
