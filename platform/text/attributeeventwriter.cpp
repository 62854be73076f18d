/*
 * Checks a sequence of object, array and value events and turns it into buffered output for a
 * stream. Each event passes entry or close, which test the state and the stack of open containers;
 * the derived class's write methods then format into out_, and afterEntry decides whether to
 * flush. After a failed write or a finished document further events answer false. The last release
 * flushes what is left before the object goes.
 */
#include "platform/text/attributeeventwriter.h"

#include "platform/text/jsonlibrary.h"

namespace {
// Output is handed to the stream in pieces of about this size.
constexpr size_t kFlushSize = 64 * 1024;
}  // namespace

AttributeEventWriter::AttributeEventWriter(IStream* stream) : stream_(stream) {
  stream_->retain();
  // Room beyond the flush size lets the entry that crosses the limit usually fit without a new
  // allocation.
  out_.reserve(kFlushSize + 1024);
}

AttributeEventWriter::~AttributeEventWriter() { stream_->release(); }

tresult AttributeEventWriter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttributeHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t AttributeEventWriter::retain() { return ++count_; }

int32_t AttributeEventWriter::release() {
  int32_t n = --count_;
  if (n == 0) {
    // This has to happen before delete, since the destructor gives the stream back.
    if (!failed_) (void)flush();  // a destructor has nobody to tell
    delete this;
  }
  return n;
}

AttributeEventWriter::Name AttributeEventWriter::nameOf(const IString& name) {
  Name n;
  // Only the pointer is kept, so the Name must not outlive the event call it was made for.
  n.wide = name.data();
  n.length = name.length();
  return n;
}

bool AttributeEventWriter::beginObject(const IString& name) { return open(false, nameOf(name)); }
bool AttributeEventWriter::endObject(const IString&) { return close(false); }
bool AttributeEventWriter::beginArray(const IString& name) { return open(true, nameOf(name)); }
bool AttributeEventWriter::endArray(const IString&) { return close(true); }

bool AttributeEventWriter::setValue(const char* name, const VariantValue& v) {
  Name n;
  n.narrow = name ? name : "";
  return value(n, v);
}

bool AttributeEventWriter::setValue(const IString& name, const VariantValue& v) { return value(nameOf(name), v); }

bool AttributeEventWriter::entry(const Name& name) {
  if (failed_ || closed_) return false;
  if (frames_.empty()) {
    // The outermost value is the document; a second one would not be JSON.
    if (started_) return false;
    started_ = true;
    return true;
  }
  Frame& f = frames_.back();
  // The frame's empty flag tells the writer whether this is the first entry, so it must be cleared
  // only after this call.
  writeEntryStart(name, !f.isArray, f.empty, static_cast<int32_t>(frames_.size()));
  f.empty = false;
  return true;
}

bool AttributeEventWriter::open(bool isArray, const Name& name) {
  // Never write what no parser of this library reads back.
  if (frames_.size() >= static_cast<size_t>(kJsonMaxDepth)) return false;
  if (!entry(name)) return false;
  writeOpen(isArray);
  // The frame is pushed after entry has used the parent's frame; from here on entries belong to
  // the new container.
  frames_.push_back({isArray, true});
  return afterEntry();
}

bool AttributeEventWriter::close(bool isArray) {
  // The end must fit the innermost container: endArray while an object is open answers false and
  // changes nothing.
  if (failed_ || frames_.empty() || frames_.back().isArray != isArray) return false;
  Frame f = frames_.back();
  // Popping first makes the depth passed on count only the containers that stay open: closing the
  // outermost one passes 0.
  frames_.pop_back();
  writeClose(isArray, f.empty, static_cast<int32_t>(frames_.size()));
  return afterEntry();
}

bool AttributeEventWriter::value(const Name& name, const VariantValue& v) {
  if (!entry(name)) return false;
  writeValue(v);
  return afterEntry();
}

bool AttributeEventWriter::afterEntry() {
  // No open container after an entry means that the outermost value is complete, be it a closed
  // container or a plain value.
  if (frames_.empty()) {
    closed_ = true;
    writeDocumentEnd();
    return flush();
  }
  return out_.size() < kFlushSize || flush();
}

bool AttributeEventWriter::flush() {
  size_t done = 0;
  while (done < out_.size()) {
    size_t piece = out_.size() - done;
    // write takes a 32-bit length, so larger buffers go out in pieces of at most 0x40000000 bytes.
    if (piece > 0x40000000u) piece = 0x40000000u;
    int32_t n = stream_->write(out_.data() + done, static_cast<int32_t>(piece));
    // A short write counts as a failure as well. The rest is dropped, and failed_ makes later
    // events answer false.
    if (n != static_cast<int32_t>(piece)) {
      failed_ = true;
      out_.clear();
      return false;
    }
    done += piece;
  }
  out_.clear();
  return true;
}

void AttributeEventWriter::appendUtf8(std::string& out, const Name& name) {
  if (name.wide) {
    appendUtf8(out, name.wide, name.length);
    return;
  }
  for (const char* p = name.narrow; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Bytes from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

void AttributeEventWriter::appendUtf8(std::string& out, const char16_t* chars, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t c = chars[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
        // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
        // written as F0 9F 98 80. The second half is skipped by the extra step of i.
        c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
        ++i;
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        continue;
      }
      c = 0xFFFD;  // UTF-8 cannot carry an unpaired surrogate
    }
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
