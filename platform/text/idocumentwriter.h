#pragma once
// Writers of simple documents for people to read: a title, headings and
// tables of text, as an HTML page or as plain text. Made by class UID
// (CreateDocumentWriter).
//
// Texts travel as 0-terminated UTF-16 (null counts as "") and are written
// as UTF-8; the writers escape them, so any text comes out as the same text
// and never as markup. Characters a document cannot carry (control
// characters other than tab and line feed, unpaired surrogates) are written
// as U+FFFD. The output is gathered and handed to the stream in pieces;
// finish hands over the rest and reports any write that failed.

#include <cstdint>

#include "platform/text/istream.h"
#include "platform/text/iunknown.h"
#include "platform/text/textencoding.h"

class IDocumentWriter : public IUnknown {
 public:
  static constexpr UID iid{0x5E21B7C4, 0x0D3A, 0x4F96, 0x8B, 0x57, 0xC6, 0x19, 0xE2, 0x70, 0x4A, 0x83};

  /// Starts the document on stream (retained until the writer dies). Only
  /// TextEncoding::UTF8 is written: another encoding, a null stream or a
  /// second document answer kInvalidArgument.
  [[nodiscard]] virtual tresult beginDocument(IStream* stream, TextEncoding encoding) = 0;
  /// The style sheet of the document (HTML: written with the title into the
  /// page's head; plain text has no style and keeps none). kInvalidArgument
  /// for a sheet holding "<", which could end the style early.
  virtual tresult setStyleSheet(const char16_t* css) = 0;
  /// Opens / closes a structural element ("html", "body"); plain text writes
  /// nothing for them. kResultFalse for a name other than lower-case ASCII
  /// letters and digits, and for a close that does not match the innermost
  /// open element.
  virtual tresult startElement(const char* name) = 0;
  virtual tresult endElement(const char* name) = 0;
  /// The document's title (HTML: the page head with title and style sheet;
  /// plain text: nothing, the content names itself in its first heading).
  virtual tresult writeTitle(const char16_t* title) = 0;
  /// A heading of level 1 (the document's) to 6; kInvalidArgument outside.
  virtual tresult writeHeading(int32_t level, const char16_t* text) = 0;
  /// Opens a table of columns (1 to 64) columns; kResultFalse inside a
  /// table, kInvalidArgument for another count.
  virtual tresult beginTable(int32_t columns) = 0;
  /// One row: count cells (lent for the call; missing ones are empty; at
  /// most the table's columns). A line feed in a cell is a line break.
  /// kResultFalse outside a table or for too many cells.
  virtual tresult writeRow(const char16_t* const* cells, int32_t count) = 0;
  virtual tresult endTable() = 0;
  /// Hands the rest of the output to the stream. kResultOk when the whole
  /// document reached it; kResultFalse before beginDocument, while a table
  /// or element is open, or when any write failed since beginDocument.
  [[nodiscard]] virtual tresult finish() = 0;

 protected:
  ~IDocumentWriter() = default;
};

/// Class UIDs of the document writers.
inline constexpr UID kHtmlDocumentWriterClassId{0x42DD4092, 0xAC3B, 0x4FF5, 0x9C, 0x8B, 0x20,
                                                0x5C,       0x6E,   0xBC,   0xF4, 0x18};
inline constexpr UID kPlainDocumentWriterClassId{0x202944D4, 0xE3AF, 0x4172, 0xAC, 0x22, 0x9F,
                                                 0x5E,       0xD9,   0x57,   0x9C, 0xB0};

/// A new writer of that class (count 1, the caller releases it), or null
/// for a class the library does not know.
[[nodiscard]] IDocumentWriter* CreateDocumentWriter(const UID& classId);
