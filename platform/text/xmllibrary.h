#pragma once
// XML reading and writing of the text library.
//
// The parser reads one document from a byte stream and hands it to an
// IXmlHandler as events: elements with their attributes, character data and
// processing instructions. Names, attribute values and texts travel as
// UTF-16. Input encodings: UTF-8 (the default), UTF-16 with a byte-order
// mark, ISO-8859-1 and US-ASCII, as the document declares.
//
// What the parser refuses, so that outside documents cannot make it fetch or
// build anything: external entities and any entity declaration (internal
// ones too, which blocks entity expansion attacks); only the five predefined
// entities and character references are expanded. Documents beyond the
// bounds below fail cleanly.
//
// The writer turns element events into UTF-8 text with two spaces of
// indentation per level. It refuses what it cannot write as well-formed XML
// (invalid names, characters XML 1.0 cannot carry) instead of writing a
// document that would not read back.

#include <cstdint>

#include "platform/text/istream.h"
#include "platform/text/istring.h"
#include "platform/text/istringdictionary.h"

/// Bounds of every parse; a document beyond them fails.
constexpr int32_t kXmlMaxDepth = 256;                      ///< nested elements
constexpr int64_t kXmlMaxDocumentSize = 64 * 1024 * 1024;  ///< bytes of one document
constexpr int32_t kXmlMaxTextLength =
    16 * 1024 * 1024;                        ///< characters of data in one element, or of one attribute value
constexpr int32_t kXmlMaxAttributes = 4096;  ///< attributes of one element

/// The receiver of parse events. Each operation answers 0 to go on; anything
/// else stops the parse, which then fails. Texts and the dictionary are lent
/// for the call.
class IXmlHandler : public IUnknown {
 public:
  static constexpr UID iid{0x9982803E, 0x592B, 0x480B, 0x9A, 0xC4, 0x4F, 0x04, 0xC9, 0x08, 0xF4, 0x6E};

  /// An element starts; attributes holds its attributes in document order.
  virtual tresult startElement(const IString& name, IStringDictionary& attributes) = 0;
  virtual tresult endElement(const IString& name) = 0;
  /// A piece of character data (count UTF-16 units, not 0-terminated). One
  /// run of text may arrive in several pieces.
  virtual tresult characterData(const char16_t* chars, int32_t count) = 0;
  /// A processing instruction <?target data?>; data without its leading
  /// white space. The XML declaration is not reported.
  virtual tresult processingInstruction(const IString& target, const IString& data) = 0;
  /// A CDATA section starts / ends (its text arrives as character data).
  virtual tresult startCData() = 0;
  virtual tresult endCData() = 0;

 protected:
  ~IXmlHandler() = default;
};

class IXmlParser : public IUnknown {
 public:
  static constexpr UID iid{0x3C0E5A14, 0x7B29, 0x4D8E, 0x91, 0x6F, 0x2A, 0xD3, 0x58, 0x0C, 0x47, 0xB1};

  /// The handler of the next parse (lent: the parser does not retain it; the
  /// caller keeps it alive during parse and may set null afterwards).
  virtual void setHandler(IXmlHandler* handler) = 0;
  /// The parser's option: true drops character data that is only white space
  /// (blank, tab, line breaks), such as the indentation between elements.
  /// False (the default) reports all character data.
  virtual void setOption(bool value) = 0;
  /// Reads the stream (lent) from its position to its end. kResultOk for a
  /// well-formed document whose every event answered 0; kInvalidArgument
  /// without stream or handler; kResultFalse for a malformed, truncated or
  /// too large document, a refused construct, an unreadable stream or an
  /// event that stopped the parse. Events sent before a failure stay sent.
  [[nodiscard]] virtual tresult parse(IStream* stream) = 0;

 protected:
  ~IXmlParser() = default;
};

class IXmlWriter : public IUnknown {
 public:
  static constexpr UID iid{0x8F4B2D67, 0x1E93, 0x4A05, 0xB8, 0x2C, 0x6D, 0x71, 0xE0, 0x39, 0xA5, 0x4E};

  /// Starts a document on stream (retained until endDocument or the writer
  /// dies) and writes the XML declaration. Only TextEncoding::UTF8 is
  /// written; another encoding, a null stream or a second document answer
  /// kInvalidArgument.
  [[nodiscard]] virtual tresult beginDocument(IStream* stream, TextEncoding encoding) = 0;
  /// Writes a start tag with the attributes (lent; null: none) in their
  /// order; empty writes a complete element ("<name/>"), which then takes no
  /// endElement. kResultFalse for an invalid element or attribute name, a
  /// text XML cannot carry, a second root element, an element beyond
  /// kXmlMaxDepth (which no parser here would read back) or a failed write.
  virtual tresult startElement(const IString& name, const IStringDictionary* attributes, bool empty) = 0;
  /// Closes the innermost open element; kResultFalse when name is not that
  /// element's name or nothing is open.
  virtual tresult endElement(const IString& name) = 0;
  /// Writes the bytes of data (lent) from its start to its end as a CDATA
  /// section of the open element. data holds UTF-8 text when encoding is
  /// TextEncoding::UTF8, else UTF-16 code units in the machine's order.
  /// kResultFalse outside an element, for text XML cannot carry or a
  /// failed read or write.
  [[nodiscard]] virtual tresult writeCData(IStream* data, const TextEncoding* encoding) = 0;
  /// Number of open elements (0 before the root and after it closed).
  virtual int32_t getDepth() const = 0;
  /// Hands the rest of the output to the stream. kResultFalse while elements
  /// are open, without root element or when a write failed (at any time
  /// since beginDocument).
  [[nodiscard]] virtual tresult endDocument() = 0;

 protected:
  ~IXmlWriter() = default;
};

/// A new parser (count 1, the caller releases it).
[[nodiscard]] IXmlParser* CreateXmlParser();
/// A new writer (count 1, the caller releases it).
[[nodiscard]] IXmlWriter* CreateXmlWriter();
