#pragma once
// Interfaces of the text library's string objects.
//
// A text object holds UTF-16 text (char16_t). It is counted; it is shared
// between holders and edited in place only by a holder that owns the sole
// reference (copy-on-write is the holder's job, see String in the core).
// Indices and lengths count UTF-16 code units. Operations that report success
// answer kResultOk (0).

#include <cstdint>

#include "platform/text/iunknown.h"
#include "platform/text/textencoding.h"
#include "platform/text/variantvalue.h"

class IStringTokenizer;

/// Flags of compare, find and replace.
enum StringFlags : int32_t {
  kStringIgnoreCase = 1,  ///< compare letters without case
  kStringFromEnd = 2,     ///< find: search the last occurrence
};

class IString : public IUnknown {
 public:
  static constexpr UID iid{0x6E0C9D51, 0x3A47, 0x4C1B, 0x9F, 0x32, 0x51, 0x7A, 0x0B, 0xD4, 0x28, 0x6C};

  virtual bool isEmpty() const = 0;
  /// Number of UTF-16 code units.
  virtual int32_t length() const = 0;
  /// The character at index, 0 when index is out of range.
  virtual char16_t charAt(int32_t index) const = 0;
  /// Copies at most capacity - 1 characters and a terminating 0 into buffer;
  /// answers the number of characters copied (0 when capacity < 1).
  virtual int32_t copyChars(char16_t* buffer, int32_t capacity) const = 0;
  /// Encodes into buffer: at most size - 1 bytes (cut at a character boundary)
  /// and a terminating NUL byte. Answers the bytes written without the NUL, or
  /// -1 for an unknown encoding, a size below 1 or a failed conversion (the
  /// buffer then holds an empty text when size >= 1).
  virtual int32_t toCString(TextEncoding encoding, char* buffer, int32_t size) const = 0;
  /// 0 when equal, 1 when this text sorts after other, -1 before (by code
  /// unit; flag kStringIgnoreCase folds letter case).
  virtual int32_t compare(const IString& other, int32_t flags) const = 0;
  /// Index of other in this text, or -1. Flags: kStringIgnoreCase,
  /// kStringFromEnd. An empty other is found at 0 (at the length from the end).
  virtual int32_t find(const IString& other, int32_t flags) const = 0;
  /// New object (count 1) with count characters from index (count -1: to the
  /// end; clipped to the text), or null when index is outside 0..length.
  [[nodiscard]] virtual IString* subString(int32_t index, int32_t count) const = 0;
  /// New tokenizer (count 1) over a copy of this text. delimiters is a
  /// 0-terminated list of delimiter characters; flags: kTokenizeKeepEmpty.
  [[nodiscard]] virtual IStringTokenizer* tokenize(const char16_t* delimiters, int32_t flags) const = 0;
  /// Private copy, count 1.
  [[nodiscard]] virtual IString* clone() const = 0;
  /// The characters, 0-terminated; valid until the text changes or dies.
  virtual const char16_t* data() const = 0;
  /// Hash of the text.
  virtual uint32_t hash() const = 0;

  // --- in-place edits (only on an object the caller holds alone) ---
  /// Appends count characters (-1: up to the 0 terminator). Null appends nothing.
  virtual tresult appendChars(const char16_t* chars, int32_t count) = 0;
  /// Decodes count bytes (-1: up to the NUL) of 8-bit text and appends them.
  /// Fails (nothing appended) for an unknown encoding or malformed input.
  virtual tresult appendCString(TextEncoding encoding, const char* text, int32_t count) = 0;
  virtual tresult append(const IString& other) = 0;
  /// Inserts other before index (clamped to 0..length).
  virtual tresult insert(int32_t index, const IString& other) = 0;
  /// Removes count characters from index (count -1: to the end); clamped.
  virtual tresult remove(int32_t index, int32_t count) = 0;
  /// Keeps the first index characters (negative index: empties the text).
  virtual tresult truncate(int32_t index) = 0;
  /// Strips white space (blank, tab, line breaks, no-break space) at both ends.
  virtual tresult trimWhitespace() = 0;
  /// Lower-cases ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
  virtual tresult toLowercase() = 0;
  /// Replaces every non-overlapping occurrence of search, left to right;
  /// answers the number of replacements (0 for an empty search).
  virtual int32_t replace(const IString& search, const IString& replacement, int32_t flags) = 0;
  /// In-place transformation. Option 0 (kNormalizeCompose) composes a Latin
  /// letter followed by a combining accent (grave, acute, circumflex, tilde,
  /// diaeresis, ring, cedilla) into the precomposed letter.
  virtual tresult normalize(int32_t option) = 0;

 protected:
  ~IString() = default;
};

constexpr int32_t kNormalizeCompose = 0;
constexpr int32_t kTokenizeKeepEmpty = 1;

/// Iterates over the tokens of a text.
class IStringTokenizer : public IUnknown {
 public:
  static constexpr UID iid{0x0F6D2C83, 0x5B1E, 0x4A9D, 0x8E, 0x61, 0x3C, 0x27, 0x94, 0xA0, 0x1B, 0x5F};
  /// True when no token is left.
  virtual bool done() const = 0;
  /// The next token (new object, count 1), or null when done. delimiter
  /// receives the delimiter character that ended the token, 0 after the last.
  [[nodiscard]] virtual IString* next(char16_t& delimiter) = 0;

 protected:
  ~IStringTokenizer() = default;
};

/// Number conversions of a text object (obtained through queryInterface).
class IStringConversion : public IUnknown {
 public:
  static constexpr UID iid{0x2A761BE7, 0xB704, 0x4FDF, 0xBE, 0xD0, 0x92, 0xEB, 0xC1, 0xCE, 0x40, 0xDE};

  /// Whole text (white space around allowed) as a decimal floating-point
  /// number with '.', the same in every locale; kResultOk, else kResultFalse
  /// with value unchanged.
  virtual tresult getFloat(double& value) const = 0;
  /// Whole text as a decimal integer (optional sign); as getFloat.
  virtual tresult getInt(int64_t& value) const = 0;
  /// Whole text as a hexadecimal integer (optional "0x"); as getFloat.
  virtual tresult getHex(int64_t& value) const = 0;
  /// Scans the text with a pattern of literal characters and numbered
  /// placeholders: "%(n)" reads up to the next literal character of the
  /// pattern (or the end) and parses the piece like ParseVariantString;
  /// "%i(n)" reads a decimal integer. n counts from 1; values[n-1] is
  /// written (cleared first). Scanning stops at the first mismatch. Answers
  /// the number of values read.
  virtual int32_t scanFormat(const char16_t* format, VariantValue* values, int32_t count) const = 0;
  /// Appends value in decimal, zero-padded to minDigits (-1: no minimum).
  virtual tresult appendInt64(int64_t value, int32_t minDigits) = 0;
  /// Appends value in upper-case hexadecimal, zero-padded to digits (-1: none).
  virtual tresult appendHex(int64_t value, int32_t digits) = 0;
  /// Appends value with decimals digits after the point (-1: shortest form
  /// that reads back to the same double).
  virtual tresult appendFloat(double value, int32_t decimals) = 0;
  /// Appends format with "%(n)" replaced by args[n-1] and "%(n:d)" by the
  /// numeric args[n-1] with d decimals. Integers print in decimal, doubles in
  /// shortest form, texts as they are, objects as "[OBJECT]", empty as
  /// nothing. A placeholder whose n is outside 1..count is copied as it is.
  virtual tresult appendFormat(const char16_t* format, const VariantValue* args, int32_t count) = 0;

 protected:
  ~IStringConversion() = default;
};

/// A counted, mutable 8-bit text buffer (always NUL-terminated).
class IMutableCString : public IUnknown {
 public:
  static constexpr UID iid{0x53B1E0A6, 0x19C4, 0x4E8F, 0xA2, 0x7D, 0x0C, 0x66, 0x3E, 0x91, 0xB5, 0x08};
  /// Makes the text length bytes long (keeping the bytes that fit) and writes
  /// a NUL at length. False (nothing changed) when length is negative or the
  /// memory cannot be had.
  [[nodiscard]] virtual bool resize(int32_t length) = 0;
  /// The bytes; never null.
  virtual char* data() = 0;
  /// Private copy, count 1; null when out of memory.
  [[nodiscard]] virtual IMutableCString* clone() const = 0;

 protected:
  ~IMutableCString() = default;
};
