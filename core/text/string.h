#pragma once
// Text of the application: a handle to a counted, UTF-16 text object of the
// text library, with the object's characters cached.
//
// Copies share the text object. Every modifier first makes the object private
// (copy-on-write): when another holder shares it, this String switches to a
// clone; when it holds the object alone, it edits in place. An empty String
// holds the library's shared empty object; a String is never without one.

#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/text/istring.h"
#include "platform/text/textencoding.h"

class Variant;

class String {
 public:
  /// The shared empty text.
  String();
  /// Decodes 8-bit text (null: empty). Text that cannot be decoded in the
  /// encoding gives the empty String.
  explicit String(const char* text, TextEncoding encoding = TextEncoding::ASCII);
  /// count UTF-16 characters (-1: up to the 0 terminator; null: empty).
  explicit String(const char16_t* chars, int32_t count = -1);
  /// Shares text (retained); null gives the empty String.
  explicit String(IString* text);
  String(const String& other);
  String(String&& other) noexcept;

  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;

  /// A String that takes over the caller's reference to text (null: empty).
  static String adopt(IString* text);
  /// The process-wide empty String, for getters with nothing to return.
  static const String& getEmpty();

  /// The text object, lent (never null).
  IString* getText() const { return text_.get(); }
  /// The characters, 0-terminated; valid until this String changes.
  const char16_t* data() const { return chars_; }
  int32_t length() const { return text_->length(); }
  bool isEmpty() const { return text_->isEmpty(); }
  /// The character at index, 0 outside the text.
  char16_t charAt(int32_t index) const { return text_->charAt(index); }
  uint32_t hash() const { return text_->hash(); }

  /// Back to the shared empty text.
  void clear();

  /// Case-sensitive equality.
  bool equals(const String& other) const { return compare(other, 0) == 0; }
  bool operator==(const String& other) const { return equals(other); }
  /// -1, 0 or 1; flags kStringIgnoreCase.
  int32_t compare(const String& other, int32_t flags = 0) const { return text_->compare(*other.text_, flags); }
  /// Index of other or -1; flags kStringIgnoreCase, kStringFromEnd.
  int32_t find(const String& other, int32_t flags = 0) const { return text_->find(*other.text_, flags); }
  bool contains(const String& other, bool caseSensitive = true) const;
  /// count characters from index (-1: to the end); empty for an index outside.
  String subString(int32_t index, int32_t count = -1) const;
  /// A new tokenizer over the text, split at any character of delimiters;
  /// flags kTokenizeKeepEmpty. Null when the library cannot make one.
  [[nodiscard]] ObjectReference<IStringTokenizer> tokenize(const String& delimiters, int32_t flags = 0) const;
  /// Copies at most capacity - 1 characters and a 0; answers the count.
  int32_t copyChars(char16_t* buffer, int32_t capacity) const { return text_->copyChars(buffer, capacity); }
  /// Encodes into a caller's buffer of size bytes (cut to fit, NUL-terminated);
  /// answers the bytes written, or -1 on failure.
  int32_t toCString(TextEncoding encoding, char* buffer, int32_t size) const;

  // --- number conversions (false and the output untouched when not a number)
  /// A number as files and the wire write it: '.' in every locale.
  bool getFloatValue(double& value) const;
  /// A number as the user typed it (white space around allowed): with the
  /// user's decimal separator or with '.'.
  bool getTypedFloatValue(double& value) const;
  bool getIntValue(int64_t& value) const;
  bool getHexValue(int64_t& value) const;
  /// Scans with a pattern of numbered placeholders ("%(1)", "%i(1).%i(2)");
  /// see IStringConversion::scanFormat. Answers the number of values read.
  int32_t scanFormat(const String& format, Variant* values, int32_t count) const;

  // --- modifiers (copy-on-write first) ---
  String& appendChars(const char16_t* chars);
  String& append(const String& other);
  /// Appends decoded 8-bit text; false (nothing appended) when it cannot be
  /// decoded. Null appends nothing and succeeds.
  bool appendCString(TextEncoding encoding, const char* text);
  /// Appends format with "%(n)" and "%(n:d)" filled from args (see
  /// IStringConversion::appendFormat), e.g. "Step %(1) of %(2)".
  String& appendFormat(const String& format, const Variant* args, int32_t count);
  String& appendFormatArg(const String& format, const Variant& arg);
  /// Inserts other before index (0 prepends).
  String& insert(int32_t index, const String& other);
  String& remove(int32_t index, int32_t count);
  String& truncate(int32_t index);
  String& trimWhitespace();
  String& toLowercase();
  /// Composes letters followed by combining accents (IString::normalize, option 0).
  String& normalize();
  /// Replaces every occurrence of search; answers the number replaced.
  int32_t replace(const String& search, const String& replacement);
  String& appendInt(int32_t value);
  String& appendInt64(int64_t value);
  /// Upper-case hexadecimal, zero-padded to digits (-1: no minimum).
  String& appendHexValue(int64_t value, int32_t digits);
  /// decimals digits after the point (-1: shortest form).
  String& appendFloatValue(double value, int32_t decimals = -1);

 protected:
  /// Makes the text object private; false when out of memory.
  bool makeWritable();
  void refresh() { chars_ = text_->data(); }
  /// The text's conversion interface, or null.
  ObjectReference<IStringConversion> conversion() const;

  ObjectReference<IString> text_;  ///< never null
  const char16_t* chars_;
};

/// A String used for a private copy that is edited in place; behaves exactly
/// like String.
class MutableString : public String {
 public:
  using String::String;
  MutableString() = default;
  MutableString(const String& other) : String(other) {}  // NOLINT
};
