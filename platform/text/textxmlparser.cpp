/*
 * Feeds a stream to expat piece by piece and turns the expat callbacks into IXmlHandler events
 * with UTF-16 text. Each parse call builds its own ParseRun, which holds the expat parser, the
 * gathered text and the failure flag, so only the handler and the white-space option last from one
 * parse to the next. Character data is gathered in text_; element, instruction and CDATA callbacks
 * flush it first and then deliver their own event. The first failure stops expat, silences the
 * remaining callbacks and makes the read loop answer kResultFalse.
 */
#include "platform/text/textxmlparser.h"

#include <expat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/textcodec.h"
#include "platform/text/textlibrary.h"

namespace {

// A text object for a call, released when the call is over.
class TempString {
 public:
  // The creation can yield null, so callers test get() before use. A handler that wants to keep
  // the text after its event must retain it.
  explicit TempString(std::u16string_view text) : text_(CreateString(text.data(), static_cast<int32_t>(text.size()))) {}
  ~TempString() {
    if (text_) text_->release();
  }
  TempString(const TempString&) = delete;
  TempString& operator=(const TempString&) = delete;
  IString* get() const { return text_; }

 private:
  IString* text_;
};

bool isXmlWhitespace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// One parse: the expat callbacks turned into handler events. Character data
// is gathered into one run and handed on before the next other event, so the
// handler sees each run once and white-space runs can be dropped whole.
class ParseRun {
 public:
  ParseRun(IXmlHandler& handler, bool dropWhitespace) : handler_(handler), dropWhitespace_(dropWhitespace) {}
  ~ParseRun() {
    if (parser_) XML_ParserFree(parser_);
  }
  ParseRun(const ParseRun&) = delete;
  ParseRun& operator=(const ParseRun&) = delete;

  tresult run(IStream& stream) {
    // With no encoding given, expat takes it from the document itself; the callbacks receive UTF-8
    // in either case.
    parser_ = XML_ParserCreate(nullptr);
    if (!parser_) return kOutOfMemory;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &ParseRun::onStart, &ParseRun::onEnd);
    XML_SetCharacterDataHandler(parser_, &ParseRun::onText);
    XML_SetProcessingInstructionHandler(parser_, &ParseRun::onInstruction);
    XML_SetCdataSectionHandler(parser_, &ParseRun::onCDataStart, &ParseRun::onCDataEnd);
    // Entities: none may be declared and no external one is ever read.
    XML_SetEntityDeclHandler(parser_, &ParseRun::onEntityDecl);
    XML_SetExternalEntityRefHandler(parser_, &ParseRun::onExternalEntity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);

    constexpr int32_t kPiece = 64 * 1024;
    std::vector<char> buffer(kPiece);
    int64_t total = 0;
    for (;;) {
      int32_t n = stream.read(buffer.data(), kPiece);
      if (n < 0 || n > kPiece) return kResultFalse;
      total += n;
      // Checked before the piece reaches expat, so bytes beyond the limit are never parsed.
      if (total > kXmlMaxDocumentSize) return kResultFalse;
      // A read of 0 bytes is the end of the stream. The empty piece is still passed on as the
      // final one, which lets expat report a document that breaks off in the middle.
      bool last = n == 0;
      if (XML_Parse(parser_, buffer.data(), n, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) return kResultFalse;
      if (failed_) return kResultFalse;
      if (last) break;
    }
    return failed_ ? kResultFalse : kResultOk;
  }

 private:
  static ParseRun& self(void* data) { return *static_cast<ParseRun*>(data); }

  void fail() {
    if (!failed_) {
      failed_ = true;
      // XML_FALSE makes the stop final rather than a pause. Expat may still make a few callbacks
      // after it, which is why they test failed_ first.
      XML_StopParser(parser_, XML_FALSE);
    }
  }

  bool decode(const char* utf8, std::u16string& out) {
    out.clear();
    // The view is measured up to the terminating zero, which names and attribute values have.
    // Character data has none, so onText builds its view from the length instead.
    if (!TextCodec::decode(TextEncoding::UTF8, std::string_view(utf8), out)) {
      fail();
      return false;
    }
    return true;
  }

  bool deliver(tresult result) {
    // Anything but kResultOk from the handler, kResultFalse included, ends the parse.
    if (result != kResultOk) fail();
    return !failed_;
  }

  // Hands the gathered character data on (or drops a white-space run).
  bool flushText() {
    if (text_.empty() || failed_) {
      text_.clear();
      return !failed_;
    }
    bool drop = false;
    // The run is judged as a whole: a line break with indentation is dropped, but the same white
    // space before a letter is delivered together with it.
    if (dropWhitespace_) {
      drop = true;
      for (char16_t c : text_)
        if (!isXmlWhitespace(c)) {
          drop = false;
          break;
        }
    }
    tresult r = kResultOk;
    // The pointer leads into text_, which is cleared right after, so the handler must copy what it
    // wants to keep.
    if (!drop) r = handler_.characterData(text_.data(), static_cast<int32_t>(text_.size()));
    text_.clear();
    return deliver(r);
  }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
    ParseRun& run = self(data);
    if (run.failed_ || !run.flushText()) return;
    // textPerLevel_ has one entry per open element, so its size is the current depth. The test
    // comes before the push, so at most kXmlMaxDepth elements are open at once.
    if (static_cast<int32_t>(run.textPerLevel_.size()) >= kXmlMaxDepth) return run.fail();
    std::u16string elementName;
    if (!run.decode(name, elementName)) return;
    IStringDictionary* dictionary = CreateStringDictionary();
    if (!dictionary) return run.fail();
    std::u16string key, value;
    int32_t count = 0;
    // Expat passes names and values in turn, ended by a null pointer, hence the step of 2.
    for (const XML_Char** a = atts; a && a[0] && a[1]; a += 2) {
      if (++count > kXmlMaxAttributes || !run.decode(a[0], key) || !run.decode(a[1], value) ||
          value.size() > static_cast<size_t>(kXmlMaxTextLength)) {
        dictionary->release();
        return run.fail();
      }
      TempString k(key), v(value);
      if (!k.get() || !v.get() || dictionary->appendEntry(*k.get(), *v.get()) != kResultOk) {
        dictionary->release();
        return run.fail();
      }
    }
    run.textPerLevel_.push_back(0);
    TempString n(elementName);
    tresult r = n.get() ? run.handler_.startElement(*n.get(), *dictionary) : kOutOfMemory;
    // Drops the creator's reference; a handler that keeps the attributes must have retained the
    // dictionary.
    dictionary->release();
    run.deliver(r);
  }

  static void XMLCALL onEnd(void* data, const XML_Char* name) {
    ParseRun& run = self(data);
    if (run.failed_ || !run.flushText()) return;
    if (!run.textPerLevel_.empty()) run.textPerLevel_.pop_back();
    std::u16string elementName;
    if (!run.decode(name, elementName)) return;
    TempString n(elementName);
    run.deliver(n.get() ? run.handler_.endElement(*n.get()) : kOutOfMemory);
  }

  static void XMLCALL onText(void* data, const XML_Char* s, int len) {
    ParseRun& run = self(data);
    if (run.failed_ || len <= 0) return;
    std::u16string piece;
    if (!TextCodec::decode(TextEncoding::UTF8, std::string_view(s, static_cast<size_t>(len)), piece)) return run.fail();
    if (!run.textPerLevel_.empty()) {
      // Counts UTF-16 units of the element's own text across its children. For
      // <a>xx<b>yyy</b>zz</a>, a reaches 2, b gets a fresh entry and reaches 3, and after its pop
      // a continues to 4. White space counts even if it is dropped later.
      int64_t& used = run.textPerLevel_.back();
      used += static_cast<int64_t>(piece.size());
      if (used > kXmlMaxTextLength) return run.fail();
    }
    run.text_ += piece;
  }

  static void XMLCALL onInstruction(void* data, const XML_Char* target, const XML_Char* body) {
    ParseRun& run = self(data);
    if (run.failed_ || !run.flushText()) return;
    std::u16string t, d;
    if (!run.decode(target, t) || !run.decode(body ? body : "", d)) return;
    TempString ts(t), ds(d);
    run.deliver(ts.get() && ds.get() ? run.handler_.processingInstruction(*ts.get(), *ds.get()) : kOutOfMemory);
  }

  static void XMLCALL onCDataStart(void* data) {
    ParseRun& run = self(data);
    // Flushing here and in onCDataEnd keeps text inside the section apart from the text around it.
    if (run.failed_ || !run.flushText()) return;
    run.deliver(run.handler_.startCData());
  }

  static void XMLCALL onCDataEnd(void* data) {
    ParseRun& run = self(data);
    if (run.failed_ || !run.flushText()) return;
    run.deliver(run.handler_.endCData());
  }

  static void XMLCALL onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
    // A declaration alone ends the parse, even if the entity is never used. Built-in ones such as
    // &amp; need no declaration and still work.
    self(data).fail();
  }

  static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    // Expat takes this answer as a failure to handle the entity and ends the parse with an error.
    return XML_STATUS_ERROR;
  }

  IXmlHandler& handler_;
  bool dropWhitespace_;
  XML_Parser parser_ = nullptr;
  bool failed_ = false;
  std::u16string text_;
  std::vector<int64_t> textPerLevel_;
};

}  // namespace

tresult TextXmlParser::parse(IStream* stream) {
  if (!stream || !handler_) return kInvalidArgument;
  // Lives on the stack, so the expat parser is freed on each way out of the parse.
  ParseRun run(*handler_, dropWhitespace_);
  return run.run(*stream);
}

IXmlParser* CreateXmlParser() { return new TextXmlParser; }
