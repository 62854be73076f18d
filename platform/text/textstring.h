/*
 * Declares a reference-counted UTF-16 text object that serves two interfaces over one
 * std::u16string: IString reads, searches and edits the text in place, and IStringConversion turns
 * it into numbers or appends formatted values to it. Both act on the same text, so an append made
 * through one is visible through the other. Objects are held by reference count and cannot be
 * deleted or placed on the stack by outside code.
 */
#pragma once
// The text library's string object: UTF-16 text with the IString and
// IStringConversion operations. Made through the entry points of
// textlibrary.h; the class is visible to the library only.

#include <atomic>
#include <string>

#include "platform/text/istring.h"

// Counts references itself because UnknownImplementation covers a single interface and has no
// notion of an immortal object.
class TextString final : public IString, public IStringConversion {
 public:
  explicit TextString(std::u16string text = {}, bool immortal = false);

  // IUnknown
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override;
  int32_t release() override;

  // IString
  bool isEmpty() const override;
  int32_t length() const override;
  char16_t charAt(int32_t index) const override;
  int32_t copyChars(char16_t* buffer, int32_t capacity) const override;
  int32_t toCString(TextEncoding encoding, char* buffer, int32_t size) const override;
  int32_t compare(const IString& other, int32_t flags) const override;
  int32_t find(const IString& other, int32_t flags) const override;
  [[nodiscard]] IString* subString(int32_t index, int32_t count) const override;
  [[nodiscard]] IStringTokenizer* tokenize(const char16_t* delimiters, int32_t flags) const override;
  [[nodiscard]] IString* clone() const override;
  const char16_t* data() const override;
  uint32_t hash() const override;
  tresult appendChars(const char16_t* chars, int32_t count) override;
  tresult appendCString(TextEncoding encoding, const char* text, int32_t count) override;
  tresult append(const IString& other) override;
  tresult insert(int32_t index, const IString& other) override;
  tresult remove(int32_t index, int32_t count) override;
  tresult truncate(int32_t index) override;
  tresult trimWhitespace() override;
  tresult toLowercase() override;
  int32_t replace(const IString& search, const IString& replacement, int32_t flags) override;
  tresult normalize(int32_t option) override;

  // IStringConversion
  tresult getFloat(double& value) const override;
  tresult getInt(int64_t& value) const override;
  tresult getHex(int64_t& value) const override;
  int32_t scanFormat(const char16_t* format, VariantValue* values, int32_t count) const override;
  tresult appendInt64(int64_t value, int32_t minDigits) override;
  tresult appendHex(int64_t value, int32_t digits) override;
  tresult appendFloat(double value, int32_t decimals) override;
  tresult appendFormat(const char16_t* format, const VariantValue* args, int32_t count) override;

  /// Lower case of one character (the rule of toLowercase).
  static char16_t lowerChar(char16_t c);

 private:
  // Private, so a delete from outside or a local variable of this type does not compile.
  ~TextString() = default;
  // An edit may reallocate this buffer, so a character pointer taken from it must not be kept
  // across a change.
  std::u16string text_;
  // Starts at 1: the creator already holds a reference and must not retain again for itself.
  std::atomic<int32_t> count_{1};
  bool immortal_;
};
