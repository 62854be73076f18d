/*
 * Checks each call against the state of the document, decodes its text and has the derived writer
 * append the result to out_, which flush passes on to the stream. That state is stream_, set once
 * by beginDocument, the stack open_ of element names, and columns_, which is nonzero while a table
 * is open. During a table only writeRow and endTable add output. finish succeeds only when table
 * and elements are closed and no write has failed.
 */
#include "platform/text/documentwriter.h"

#include <algorithm>
#include <new>

#include "platform/text/htmldocumentwriter.h"
#include "platform/text/plaindocumentwriter.h"

namespace {

constexpr size_t kFlushSize = 64 * 1024;
constexpr char32_t kReplacement = 0xFFFD;

bool isElementName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return false;
  return true;
}

}  // namespace

IDocumentWriter* CreateDocumentWriter(const UID& classId) {
  // An allocation that fails gives null, the same answer as an unknown class.
  if (classId == kHtmlDocumentWriterClassId) return new (std::nothrow) HtmlDocumentWriter;
  if (classId == kPlainDocumentWriterClassId) return new (std::nothrow) PlainDocumentWriter;
  return nullptr;
}

DocumentWriter::~DocumentWriter() { releaseAndClear(stream_); }

std::u32string DocumentWriter::decode(const char16_t* text) {
  std::u32string out;
  if (!text) return out;
  for (const char16_t* p = text; *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // p[1] is at worst the terminator, which is no low surrogate, so a high one at the end
      // becomes U+FFFD and the loop still stops at the 0.
      if (p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step then skips
        // the second unit.
        c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
        ++p;
      } else {
        c = kReplacement;
      }
    } else if ((c >= 0xDC00 && c <= 0xDFFF) || (c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F) {
      c = kReplacement;
    }
    out.push_back(c);
  }
  return out;
}

tresult DocumentWriter::beginDocument(IStream* stream, TextEncoding encoding) {
  if (!stream || stream_ || encoding != TextEncoding::UTF8) return kInvalidArgument;
  stream_ = stream;
  stream_->retain();
  return kResultOk;
}

tresult DocumentWriter::setStyleSheet(const char16_t* css) {
  std::u32string sheet = decode(css);
  if (sheet.find(U'<') != std::u32string::npos) return kInvalidArgument;
  styleSheet_ = std::move(sheet);
  return kResultOk;
}

tresult DocumentWriter::startElement(const char* name) {
  if (!stream_ || columns_ > 0 || !isElementName(name)) return kResultFalse;
  open_.emplace_back(name);
  writeStart(open_.back());
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::endElement(const char* name) {
  // A null name compares as "", which never matches because startElement admits no empty name.
  if (open_.empty() || columns_ > 0 || open_.back() != (name ? name : "")) return kResultFalse;
  writeEnd(open_.back());
  open_.pop_back();
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::writeTitle(const char16_t* title) {
  if (!stream_ || columns_ > 0) return kResultFalse;
  writeTitleText(decode(title));
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::writeHeading(int32_t level, const char16_t* text) {
  if (level < 1 || level > 6) return kInvalidArgument;
  if (!stream_ || columns_ > 0) return kResultFalse;
  writeHeadingText(level, decode(text));
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::beginTable(int32_t columns) {
  if (columns < 1 || columns > kMaxColumns) return kInvalidArgument;
  if (!stream_ || columns_ > 0) return kResultFalse;
  columns_ = columns;
  writeTableStart(columns);
  return kResultOk;
}

tresult DocumentWriter::writeRow(const char16_t* const* cells, int32_t count) {
  if (columns_ == 0 || count < 0 || count > columns_ || (count > 0 && !cells)) return kResultFalse;
  // Sized by the table, not by count: with 3 columns and 1 cell the other two stay empty.
  std::vector<std::u32string> row(static_cast<size_t>(columns_));
  for (int32_t i = 0; i < count; ++i) row[static_cast<size_t>(i)] = decode(cells[i]);
  writeTableRow(row);
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::endTable() {
  if (columns_ == 0) return kResultFalse;
  columns_ = 0;
  writeTableEnd();
  flush(false);
  return kResultOk;
}

tresult DocumentWriter::finish() {
  if (!stream_ || columns_ > 0 || !open_.empty()) return kResultFalse;
  flush(true);
  return failed_ ? kResultFalse : kResultOk;
}

void DocumentWriter::flush(bool all) {
  if (!stream_ || out_.empty() || (!all && out_.size() < kFlushSize)) return;
  // A stream that failed once gets nothing more: the document is lost anyway.
  if (!failed_) {
    size_t done = 0;
    while (done < out_.size() && !failed_) {
      // out_ can exceed kFlushSize, since its size is tested only after a part is appended: 150000
      // bytes go out as 65536, 65536 and 18928.
      size_t piece = std::min<size_t>(out_.size() - done, kFlushSize);
      int32_t n = stream_->write(out_.data() + done, static_cast<int32_t>(piece));
      // A short write counts as failed too; the flag is never reset, so a later finish reports it.
      if (n != static_cast<int32_t>(piece)) failed_ = true;
      done += piece;
    }
  }
  out_.clear();
}
