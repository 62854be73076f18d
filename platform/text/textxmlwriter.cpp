/*
 * Builds an XML document as UTF-8 in out_ and passes it to a stream in large pieces. The calls run
 * from beginDocument through nested startElement and endElement calls, with writeCData inside an
 * open element, to endDocument, which writes the rest and releases the stream. open_ holds the
 * open elements and provides the depth, the indentation and the name that endElement must match.
 * An element or CDATA call refused for its content leaves out_ as it was, while a failed stream
 * write sets failed_ and is not recovered from.
 */
#include "platform/text/textxmlwriter.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/text/textcodec.h"
#include "platform/text/utf8append.h"

namespace {

constexpr size_t kFlushSize = 64 * 1024;

bool isNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':'; }
bool isNameChar(char16_t c) { return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; }

// Names are kept to ASCII: everything the framework names (members, classes,
// "x:id") is ASCII, and a name the reader would refuse must never be written.
bool appendName(std::string& out, const IString& name) {
  int32_t n = name.length();
  if (n < 1) return false;
  const char16_t* chars = name.data();
  if (!isNameStart(chars[0])) return false;
  for (int32_t i = 0; i < n; ++i) {
    // A refusal can leave the first part of the name in out, so callers pass a separate string and
    // add it to the document only on success.
    if (!isNameChar(chars[i])) return false;
    out.push_back(static_cast<char>(chars[i]));
  }
  return true;
}

enum class TextKind { Attribute, CData };

// Appends UTF-16 text as UTF-8, escaped for an attribute value or raw for a
// CDATA section (where "]]>" is split across two sections). False for an
// unpaired surrogate or a character XML 1.0 cannot carry.
bool appendText(std::string& out, std::u16string_view text, TextKind kind) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      // Joins the two halves: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
      // ++i skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || c == 0xFFFE || c == 0xFFFF) return false;
    if (kind == TextKind::Attribute) {
      switch (c) {
        case '&':
          out += "&amp;";
          // Continues the for loop, not the switch, so the raw character is not appended after its
          // escape.
          continue;
        case '<':
          out += "&lt;";
          continue;
        case '>':
          out += "&gt;";
          continue;
        case '"':
          out += "&quot;";
          continue;
        // Tab, line feed and carriage return are written as references because an XML reader turns
        // the raw characters in an attribute value into spaces.
        case 0x9:
          out += "&#9;";
          continue;
        case 0xA:
          out += "&#10;";
          continue;
        case 0xD:
          out += "&#13;";
          continue;
        default:
          break;
      }
    } else if (c == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) {
      // The "]]" is already in out when '>' arrives, so the section is closed and a new one opened
      // between them: a]]>b becomes a]]]]><![CDATA[>b, which reads back as a]] followed by >b.
      out += "]]><![CDATA[";
    }
    appendUtf8(out, c);
  }
  return true;
}

}  // namespace

TextXmlWriter::~TextXmlWriter() {
  // Reached with a stream only if endDocument was not completed; text still gathered in out_ is
  // then dropped, not written.
  if (stream_) stream_->release();
}

bool TextXmlWriter::flush(bool all) {
  if (failed_ || !stream_) return false;
  // Without all, output waits until kFlushSize bytes have gathered. The public calls flush only as
  // their last step, so a mark taken earlier in the call stays a valid position in out_.
  if (!all && out_.size() < kFlushSize) return true;
  size_t at = 0;
  while (at < out_.size()) {
    // The cap of 1 << 30 keeps the length within int32_t.
    size_t piece = std::min<size_t>(out_.size() - at, 1 << 30);
    int32_t n = stream_->write(out_.data() + at, static_cast<int32_t>(piece));
    // A short write counts as a failure, as part of the document may already be out and the
    // position in the stream is no longer certain.
    if (n != static_cast<int32_t>(piece)) {
      failed_ = true;
      return false;
    }
    at += piece;
  }
  out_.clear();
  return true;
}

void TextXmlWriter::newLine(size_t depth) {
  // The break comes before the tag, so the root starts on the line after the XML declaration.
  // Depth 2 gives a line break and four spaces.
  out_.push_back('\n');
  out_.append(depth * 2, ' ');
}

tresult TextXmlWriter::beginDocument(IStream* stream, TextEncoding encoding) {
  // A stream already held means a document is in progress, so a second begin is refused.
  if (!stream || encoding != TextEncoding::UTF8 || stream_) return kInvalidArgument;
  stream_ = stream;
  stream_->retain();
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  return flush(false) ? kResultOk : kResultFalse;
}

tresult TextXmlWriter::startElement(const IString& name, const IStringDictionary* attributes, bool empty) {
  if (!stream_ || failed_) return kResultFalse;
  // XML allows one root: once it has been written and closed, no further element may start at the
  // top level.
  if (open_.empty() && rootWritten_) return kResultFalse;
  if (static_cast<int32_t>(open_.size()) >= kXmlMaxDepth) return kResultFalse;
  size_t mark = out_.size();
  std::string elementName;
  if (!appendName(elementName, name)) return kResultFalse;
  newLine(open_.size());
  out_.push_back('<');
  out_ += elementName;
  if (attributes) {
    int32_t count = attributes->countEntries();
    // XML forbids repeated attribute names, whereas a dictionary may hold the same key twice.
    std::set<std::string> seen;
    for (int32_t i = 0; i < count; ++i) {
      IString* key = attributes->getEntryKey(i);
      IString* value = attributes->getEntryValue(i);
      std::string keyText;
      if (!key || !appendName(keyText, *key) || !seen.insert(keyText).second) {
        out_.resize(mark);
        return kResultFalse;
      }
      out_.push_back(' ');
      out_ += keyText;
      out_ += "=\"";
      // A null value is written as an empty attribute, while a null key is refused above.
      if (value && !appendText(out_, std::u16string_view(value->data(), static_cast<size_t>(value->length())),
                               TextKind::Attribute)) {
        out_.resize(mark);
        return kResultFalse;
      }
      out_.push_back('"');
    }
  }
  out_ += empty ? "/>" : ">";
  // The state changes only here, after the last possible refusal, so a refused element leaves no
  // trace in open_ or rootWritten_.
  if (!open_.empty()) open_.back().hasChildren = true;
  if (open_.empty()) rootWritten_ = true;
  // An element written as empty is already closed, so it is not pushed and must get no endElement.
  if (!empty) open_.push_back({std::move(elementName), false});
  return flush(false) ? kResultOk : kResultFalse;
}

tresult TextXmlWriter::endElement(const IString& name) {
  if (!stream_ || failed_ || open_.empty()) return kResultFalse;
  std::string elementName;
  if (!appendName(elementName, name) || elementName != open_.back().name) return kResultFalse;
  bool children = open_.back().hasChildren;
  open_.pop_back();
  // Only an element with child elements gets its end tag on a new line. After CDATA alone the tag
  // follows directly, since a line break there would become part of the content.
  if (children) newLine(open_.size());
  out_ += "</";
  out_ += elementName;
  out_.push_back('>');
  return flush(false) ? kResultOk : kResultFalse;
}

tresult TextXmlWriter::writeCData(IStream* data, const TextEncoding* encoding) {
  if (!stream_ || failed_ || open_.empty() || !data) return kResultFalse;
  // A seekable stream is read from its start wherever it stands; any other is read from its
  // current position.
  if (data->isSeekable() && data->seek(0, 0) != 0) return kResultFalse;
  std::string bytes;
  constexpr int32_t kPiece = 64 * 1024;
  for (;;) {
    size_t at = bytes.size();
    if (at > static_cast<size_t>(kXmlMaxDocumentSize)) return kResultFalse;
    bytes.resize(at + kPiece);
    int32_t n = data->read(bytes.data() + at, kPiece);
    if (n < 0 || n > kPiece) return kResultFalse;
    // Cuts the buffer back to what was read, so the next piece joins on without a gap even after a
    // short read.
    bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
  }
  std::u16string text;
  if (encoding && *encoding == TextEncoding::UTF8) {
    if (!TextCodec::decode(TextEncoding::UTF8, bytes, text)) return kResultFalse;
  } else {
    // With no encoding, or one other than UTF-8, the bytes are taken as UTF-16 units, so an odd
    // count cannot be right. The bytes 41 00 give 0x0041, the letter A.
    if (bytes.size() % 2 != 0) return kResultFalse;
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
      auto lo = static_cast<unsigned char>(bytes[2 * i]);
      auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
      text[i] = static_cast<char16_t>(lo | (hi << 8));  // the machine's order: little-endian here
    }
  }
  size_t mark = out_.size();
  out_ += "<![CDATA[";
  if (!appendText(out_, text, TextKind::CData)) {
    out_.resize(mark);
    return kResultFalse;
  }
  out_ += "]]>";
  return flush(false) ? kResultOk : kResultFalse;
}

tresult TextXmlWriter::endDocument() {
  if (!stream_ || !open_.empty() || !rootWritten_) return kResultFalse;
  out_.push_back('\n');
  bool ok = flush(true);
  // The stream is given up even when the last write failed, so the call cannot be repeated to try
  // again.
  stream_->release();
  stream_ = nullptr;
  return ok ? kResultOk : kResultFalse;
}

IXmlWriter* CreateXmlWriter() { return new TextXmlWriter; }
