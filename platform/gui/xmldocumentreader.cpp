/*
 * Turns XML bytes into a tree of XmlElement by feeding a parser from an in-memory stream and
 * collecting its callbacks on a stack. Reading from a location first gathers the whole content
 * into memory, then takes the same path as parsing text. Limits are checked at each stage: bytes
 * before parsing, elements and text lengths during it. The finished tree is moved to the caller at
 * the very end, and only on success.
 */
#include "platform/gui/xmldocumentreader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/files/filelibrary.h"
#include "platform/text/textcodec.h"
#include "platform/text/unknownimplementation.h"
#include "platform/text/xmllibrary.h"

namespace {

// A read-only stream over bytes the caller holds.
class ByteStream final : public UnknownImplementation<IStream> {
 public:
  explicit ByteStream(std::string_view bytes) : bytes_(bytes) {}
  int32_t read(void* dst, int32_t count) override {
    if (count < 0) return -1;
    // position_ never passes the size, so the subtraction cannot wrap. At the end n is 0, which
    // tells the reader there is no more.
    size_t n = std::min(bytes_.size() - position_, static_cast<size_t>(count));
    std::memcpy(dst, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t write(const void*, int32_t) override { return -1; }
  int64_t tell() override { return static_cast<int64_t>(position_); }
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return static_cast<int64_t>(position_); }

 private:
  ~ByteStream() override = default;
  std::string_view bytes_;
  size_t position_ = 0;
};

// Keeps the elements begun but not yet ended in open_, outermost first. For <a><b/></a> the stack
// grows to a, b; the end of b moves it into a's children, and the end of a, leaving the stack
// empty, moves it to root_.
class TreeBuilder final : public UnknownImplementation<IXmlHandler> {
 public:
  explicit TreeBuilder(const XmlDocumentReader::Limits& limits) : limits_(limits) {}

  tresult startElement(const IString& name, IStringDictionary& attributes) override {
    // Counts elements at every depth, before anything is stored: with a limit of 10000 the 10001st
    // is refused.
    if (++elements_ > limits_.maxElements) return kResultFalse;
    XmlElement e;
    if (!text(name, e.name)) return kResultFalse;
    for (int32_t i = 0; i < attributes.countEntries(); ++i) {
      std::string key, value;
      if (!text(*attributes.getEntryKey(i), key) || !text(*attributes.getEntryValue(i), value)) return kResultFalse;
      e.attributes.emplace_back(std::move(key), std::move(value));
    }
    open_.push_back(std::move(e));
    return kResultOk;
  }
  tresult endElement(const IString&) override {
    if (open_.empty()) return kResultFalse;
    // Moved out before pop_back destroys the stack's entry; the new back is then the parent.
    XmlElement e = std::move(open_.back());
    open_.pop_back();
    if (open_.empty())
      root_ = std::move(e);
    else
      open_.back().children.push_back(std::move(e));
    return kResultOk;
  }
  // Text, processing instructions and CDATA marks are accepted and dropped, so their presence does
  // not fail a document.
  tresult characterData(const char16_t*, int32_t) override { return kResultOk; }
  tresult processingInstruction(const IString&, const IString&) override { return kResultOk; }
  tresult startCData() override { return kResultOk; }
  tresult endCData() override { return kResultOk; }

  XmlElement& root() { return root_; }

 private:
  ~TreeBuilder() override = default;
  bool text(const IString& in, std::string& out) const {
    const int32_t length = in.length();
    // A cheap first test on UTF-16 units, before allocating. The byte count is tested again after
    // conversion: with a limit of 1024, 600 letters of two bytes each pass here but fail there at
    // 1200.
    if (length > limits_.maxValueLength) return false;
    // One UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // plus one for the terminator: length 2 gets 7 bytes.
    std::string buffer(static_cast<size_t>(length) * 3 + 1, '\0');
    int32_t n = in.toCString(TextEncoding::UTF8, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (n < 0 || n > limits_.maxValueLength) return false;
    buffer.resize(static_cast<size_t>(n));
    out = std::move(buffer);
    return true;
  }
  // A reference, so the limits must outlive the builder; parse releases it before returning.
  const XmlDocumentReader::Limits& limits_;
  std::vector<XmlElement> open_;
  XmlElement root_;
  int32_t elements_ = 0;
};

}  // namespace

bool XmlDocumentReader::parse(std::string_view bytes, XmlElement& root, const Limits& limits) {
  if (static_cast<int64_t>(bytes.size()) > limits.maxBytes) return false;
  IXmlParser* parser = CreateXmlParser();
  if (!parser) return false;
  auto* builder = new TreeBuilder(limits);
  auto* stream = new ByteStream(bytes);
  parser->setHandler(builder);
  parser->setOption(true);
  // An empty root name means no outermost element was completed, which counts as failure even if
  // the parser reports success.
  bool ok = parser->parse(stream) == kResultOk && !builder->root().name.empty();
  parser->setHandler(nullptr);
  // The move must come before the builder is released, as the tree lives inside it.
  if (ok) root = std::move(builder->root());
  stream->release();
  builder->release();
  parser->release();
  return ok;
}

bool XmlDocumentReader::read(const FileLocation& location, XmlElement& root, const Limits& limits) {
  IStream* stream = GetFileSystem()->openStream(location, kOpenRead);
  if (!stream) return false;
  std::string bytes;
  char chunk[8192];
  bool ok = true;
  while (true) {
    int32_t n = stream->read(chunk, sizeof chunk);
    if (n < 0) ok = false;
    // Zero is the normal end and negative a failure; both leave the loop, and ok tells them apart.
    // A short read just continues.
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (static_cast<int64_t>(bytes.size()) > limits.maxBytes) {
      ok = false;  // stop reading at the bound: a huge file costs no more than this
      break;
    }
  }
  stream->release();
  return ok && parse(bytes, root, limits);
}
