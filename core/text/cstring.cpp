/*
 * Holds 8-bit text as a pointer, text_, that normally points into the counted buffer_. Copies
 * share that buffer, and the appending methods go through grow(), which calls makeWritable() to
 * get a private buffer, enlarges it and answers where the new bytes go. Whatever replaces or
 * resizes the buffer must set text_ again, because the old address may be gone.
 */
#include "core/text/cstring.h"

#include <cstdio>
#include <cstring>

#include "core/text/string.h"
#include "platform/text/textcodec.h"
#include "platform/text/textlibrary.h"

CString::CString(const char* text) {
  if (text && *text) {
    buffer_ = adoptReference(CreateMutableCString(text));
    if (buffer_) text_ = buffer_->data();
  }
}

CString::CString(const CString& other) {
  if (other.buffer_) {
    buffer_ = other.buffer_;
    text_ = other.text_;
  } else if (other.text_ && *other.text_) {
    buffer_ = adoptReference(CreateMutableCString(other.text_));
    if (buffer_) text_ = buffer_->data();
  }
}

// Both members leave other together; a text_ left behind would point into a buffer other no longer
// holds.
CString::CString(CString&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), buffer_(std::move(other.buffer_)) {}

CString::CString(const String& text, TextEncoding encoding) {
  if (!text.isEmpty()) appendEncoded(text, encoding);
}

void CString::releaseBuffer() {
  text_ = nullptr;
  buffer_.reset();
}

CString& CString::operator=(const CString& other) {
  if (this == &other) return *this;
  if (other.buffer_) {
    buffer_ = other.buffer_;
    text_ = other.text_;
  } else {
    adoptCopy(other.text_ && *other.text_ ? CreateMutableCString(other.text_) : nullptr);
  }
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this == &other) return *this;
  text_ = std::exchange(other.text_, nullptr);
  buffer_ = std::move(other.buffer_);
  return *this;
}

CString& CString::operator=(const char* text) {
  // The text may live in the own buffer: copied before the buffer goes.
  adoptCopy(CreateMutableCString(text));
  return *this;
}

// A null copy, as assigning an empty text without buffer passes, leaves text_ null, which reads as
// the empty text.
void CString::adoptCopy(IMutableCString* copy) {
  buffer_ = adoptReference(copy);
  text_ = buffer_ ? buffer_->data() : nullptr;
}

CString& CString::operator=(const String& text) {
  releaseBuffer();
  if (!text.isEmpty()) appendEncoded(text, TextEncoding::ASCII);
  return *this;
}

CString CString::constant(const char* text) {
  ConstantCString c = GetConstantCString(text);
  CString s;
  s.text_ = c.text;
  // assign() takes a reference of its own, where adoptReference() would consume one that belongs
  // to the constant.
  s.buffer_.assign(c.buffer);
  return s;
}

int32_t CString::length() const { return text_ ? static_cast<int32_t>(std::strlen(text_)) : 0; }

bool CString::operator==(const CString& other) const { return std::strcmp(str(), other.str()) == 0; }
bool CString::operator==(const char* other) const { return std::strcmp(str(), other ? other : "") == 0; }

int32_t CString::compare(const CString& other) const {
  int r = std::strcmp(str(), other.str());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

CString CString::subString(int32_t pos, int32_t len) const {
  int32_t n = length();
  if (pos < 0 || pos >= n) return CString();
  int32_t avail = n - pos;
  // With "abcdef", pos 4 and len 5, avail is 2, so len is cut to 2 and the result is "ef".
  if (len < 0 || len > avail) len = avail;
  CString result;
  result.appendChars(text_ + pos, len);
  return result;
}

bool CString::makeWritable() {
  if (!buffer_) {
    buffer_ = adoptReference(CreateMutableCString(text_));
    if (!buffer_) return false;
    text_ = buffer_->data();
    return true;
  }
  // A retain given back at once reads the count: 2 means this CString holds
  // the only reference.
  int32_t count = buffer_->retain();
  buffer_->release();
  // With a second holder the count reads 3 and the text is cloned; a failed clone leaves the
  // shared buffer and text_ as they were.
  if (count != 2) {
    auto copy = adoptReference(buffer_->clone());
    if (!copy) return false;
    buffer_ = std::move(copy);
    text_ = buffer_->data();
  }
  return true;
}

char* CString::grow(int32_t extra) {
  if (extra < 0 || !makeWritable()) return nullptr;
  int32_t old = length();
  // Compared by subtraction, since old + extra could overflow int32_t.
  if (extra > 0x7FFFFFF0 - old || !buffer_->resize(old + extra)) return nullptr;
  text_ = buffer_->data();
  return buffer_->data() + old;
}

void CString::setLength(int32_t length) {
  if (buffer_ && buffer_->resize(length)) text_ = buffer_->data();
}

CString& CString::appendAscii(const String& text) { return appendEncoded(text, TextEncoding::ASCII); }

CString& CString::appendEncoded(const String& text, TextEncoding encoding) {
  if (text.isEmpty()) return *this;
  const int32_t room = TextCodec::bytesPerChar(encoding);
  // Worst-case room, in 64 bits as the product can exceed int32_t. For 3 ASCII letters as UTF8,
  // room is 4 and want 12; after 5 existing bytes the buffer grows to 17, 3 bytes are written and
  // setLength() cuts it to 8.
  const int64_t want = static_cast<int64_t>(room) * text.length();
  if (want > 0x7FFFFFF0 - 1) return *this;
  const int32_t old = length();
  char* tail = grow(static_cast<int32_t>(want));
  if (!tail) return *this;
  int32_t written = text.toCString(encoding, tail, static_cast<int32_t>(want) + 1);
  // A failed conversion counts as 0 bytes, which restores the earlier length.
  setLength(old + (written > 0 ? written : 0));
  return *this;
}

CString& CString::appendFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendFormattedV(format, args);
  va_end(args);
  return *this;
}

CString& CString::appendFormattedV(const char* format, va_list args) {
  if (!format) return *this;
  char buffer[4096];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n <= 0) return *this;
  // vsnprintf answers the full length even when it cut the output: 5000 becomes 4095, the
  // characters that are in buffer.
  if (n > static_cast<int>(sizeof buffer) - 1) n = sizeof buffer - 1;
  return appendChars(buffer, n);
}

CString& CString::append(const char* text) {
  if (!text || !*text) return *this;
  return appendChars(text, -1);
}

CString& CString::appendChars(const char* text, int32_t length) {
  if (!text || length == 0 || !*text) return *this;
  size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  if (n > 0x7FFFFFF0u) return *this;
  // text may point into the own buffer, which grow() can move.
  const char* own = text_;
  // The terminator counts as inside too. For text at own + 2, offset 2 finds the same bytes again
  // through the new text_ after grow().
  bool inside = own && text >= own && text < own + std::strlen(own) + 1;
  ptrdiff_t offset = inside ? text - own : 0;
  char* tail = grow(static_cast<int32_t>(n));
  if (!tail) return *this;
  std::memmove(tail, inside ? text_ + offset : text, n);
  tail[n] = 0;
  return *this;
}

MutableCString::MutableCString() { ensureBuffer(); }
MutableCString::MutableCString(const char* text) : CString(text) { ensureBuffer(); }
MutableCString::MutableCString(const CString& other) : CString(other) { ensureBuffer(); }

MutableCString& MutableCString::operator=(const CString& other) {
  CString::operator=(other);
  ensureBuffer();
  return *this;
}

MutableCString& MutableCString::operator=(const char* text) {
  CString::operator=(text);
  ensureBuffer();
  return *this;
}

// CString can be left without a buffer for empty text, so the constructors and assignments here
// call this to add one.
void MutableCString::ensureBuffer() {
  if (!buffer_) {
    buffer_ = adoptReference(CreateMutableCString(text_));
    if (buffer_) text_ = buffer_->data();
  }
}
