#pragma once
// 8-bit text for identifiers: message ids, attribute names, class names, keys.
//
// A CString points at NUL-terminated text and may own a counted buffer object
// of the text library. Copies share the buffer; every modifier first makes
// the buffer private (copy-on-write), so a modification never shows through
// another holder. A modifier that cannot get memory leaves the text as it was.

#include <cstdarg>
#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/text/istring.h"
#include "platform/text/textencoding.h"

class String;

class CString {
 public:
  /// Empty, without buffer.
  CString() = default;
  /// Copies text into a new buffer; null or "" gives an empty CString.
  CString(const char* text);  // NOLINT: implicit so ids read naturally
  /// Shares other's buffer (a text without buffer is copied).
  CString(const CString& other);
  CString(CString&& other) noexcept;
  /// Converts text (empty String: empty CString); as appendEncoded.
  CString(const String& text, TextEncoding encoding);

  /// Shares other's buffer, releasing the own one.
  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  /// Releases the buffer and copies text into a new one.
  CString& operator=(const char* text);
  /// Clears, then converts text as "ASCI".
  CString& operator=(const String& text);

  /// A CString sharing the process-lifetime constant of text (equal texts
  /// share one buffer object; see GetConstantCString).
  static CString constant(const char* text);

  /// The text; never null ("" when empty). Valid until this CString changes.
  const char* str() const { return text_ ? text_ : ""; }
  int32_t length() const;
  bool isEmpty() const { return !text_ || !*text_; }

  /// Byte-for-byte equality; a null text counts as "".
  bool operator==(const CString& other) const;
  bool operator==(const char* other) const;
  /// strcmp order: negative, 0 or positive.
  int32_t compare(const CString& other) const;
  bool operator<(const CString& other) const { return compare(other) < 0; }

  /// len bytes from pos (len negative: to the end; clipped). A pos outside the
  /// text (negative, or at or beyond the length) gives an empty CString.
  CString subString(int32_t pos, int32_t len = -1) const;

  /// appendEncoded with "ASCI".
  CString& appendAscii(const String& text);
  /// Converts text in an encoding and appends it (reserving 4 bytes per
  /// character for "UTF8", 2 for "SJIS", "U16B" and "U16L", 1 otherwise; the
  /// result ends at its true length). Nothing for an empty String.
  CString& appendEncoded(const String& text, TextEncoding encoding);
  /// printf-style; at most 4095 characters are appended.
  CString& appendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
  CString& appendFormattedV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  /// Appends text; null counts as empty.
  CString& append(const char* text);
  /// Appends length bytes of text (negative: up to the NUL). Nothing for a zero
  /// length or an empty or null text. The bytes must exist.
  CString& appendChars(const char* text, int32_t length);

  /// The buffer object, lent; null when the CString has none.
  IMutableCString* getBuffer() const { return buffer_.get(); }

 protected:
  /// Makes the buffer private; false when that fails (out of memory).
  bool makeWritable();
  /// Grows the private text by extra bytes; answers the first new byte or null.
  char* grow(int32_t extra);
  void releaseBuffer();
  /// Takes over the reference to copy (null allowed) as the buffer.
  void adoptCopy(IMutableCString* copy);
  /// Sets the text to exactly length bytes (after a grow).
  void setLength(int32_t length);

  const char* text_ = nullptr;
  ObjectReference<IMutableCString> buffer_;
};

/// A CString that always owns a buffer object.
class MutableCString : public CString {
 public:
  MutableCString();
  MutableCString(const char* text);      // NOLINT
  MutableCString(const CString& other);  // NOLINT
  MutableCString(const MutableCString& other) = default;
  MutableCString& operator=(const CString& other);
  MutableCString& operator=(const MutableCString& other) = default;
  MutableCString& operator=(const char* text);

 private:
  void ensureBuffer();
};
