#include "core/text/string.h"

#include <vector>

#include "core/values/variant.h"
#include "platform/text/textlibrary.h"

String::String() : text_(GetEmptyString()) {
  text_->retain();
  refresh();
}

String::String(const char* text, TextEncoding encoding) {
  IString* s = text && *text ? CreateStringFromCString(encoding, text) : nullptr;
  if (!s) {
    s = GetEmptyString();
    s->retain();
  }
  text_ = s;
  refresh();
}

String::String(const char16_t* chars, int32_t count) {
  text_ = chars && count != 0 ? CreateString(chars, count) : retainOf(GetEmptyString());
  refresh();
}

String::String(IString* text) : text_(text ? text : GetEmptyString()) {
  text_->retain();
  refresh();
}

String::String(const String& other) : text_(other.text_), chars_(other.chars_) { text_->retain(); }

String::String(String&& other) noexcept : text_(other.text_), chars_(other.chars_) {
  other.text_ = retainOf(GetEmptyString());
  other.refresh();
}

String::~String() { text_->release(); }

String& String::operator=(const String& other) {
  IString* old = text_;
  text_ = retainOf(other.text_);
  old->release();
  refresh();
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) std::swap(text_, other.text_), refresh(), other.refresh();
  return *this;
}

String String::adopt(IString* text) {
  String s(text);
  if (text) text->release();
  return s;
}

const String& String::getEmpty() {
  static const String* empty = new String;
  return *empty;
}

void String::clear() {
  IString* old = text_;
  text_ = retainOf(GetEmptyString());
  old->release();
  refresh();
}

bool String::contains(const String& other, bool caseSensitive) const {
  return text_->find(*other.text_, caseSensitive ? 0 : kStringIgnoreCase) != -1;
}

String String::subString(int32_t index, int32_t count) const { return adopt(text_->subString(index, count)); }

IStringTokenizer* String::tokenize(const String& delimiters, int32_t flags) const {
  return text_->tokenize(delimiters.data(), flags);
}

int32_t String::toCString(TextEncoding encoding, char* buffer, int32_t size) const {
  return text_->toCString(encoding, buffer, size);
}

IStringConversion* String::conversion() const {
  void* out = nullptr;
  text_->queryInterface(IStringConversion::iid, &out);
  return static_cast<IStringConversion*>(out);
}

namespace {

// Reads the text through one getter of its conversion interface, which it
// releases; false (value unchanged) without the interface or on failure.
template <class T>
bool readWith(IStringConversion* c, tresult (IStringConversion::*get)(T&) const, T& value) {
  if (!c) return false;
  bool ok = (c->*get)(value) == kResultOk;
  c->release();
  return ok;
}

}  // namespace

bool String::getFloatValue(double& value) const { return readWith(conversion(), &IStringConversion::getFloat, value); }

bool String::getIntValue(int64_t& value) const { return readWith(conversion(), &IStringConversion::getInt, value); }

bool String::getHexValue(int64_t& value) const { return readWith(conversion(), &IStringConversion::getHex, value); }

int32_t String::scanFormat(const String& format, Variant* values, int32_t count) const {
  if (!values || count <= 0) return 0;
  IStringConversion* c = conversion();
  if (!c) return 0;
  std::vector<VariantValue> raw(static_cast<size_t>(count));
  int32_t read = c->scanFormat(format.data(), raw.data(), count);
  c->release();
  // Only the values the scan wrote replace the caller's.
  for (int32_t i = 0; i < count; ++i)
    if (raw[i].kind() != VariantValue::kEmpty) values[i].adoptRaw(raw[i]);
  return read;
}

bool String::makeWritable() {
  int32_t count = text_->retain();
  text_->release();
  if (count != 2) {
    IString* copy = text_->clone();
    if (!copy) return false;
    text_->release();
    text_ = copy;
    refresh();
  }
  return true;
}

String& String::appendChars(const char16_t* chars) {
  if (chars && *chars && makeWritable()) text_->appendChars(chars, -1), refresh();
  return *this;
}

String& String::append(const String& other) {
  if (other.isEmpty()) return *this;
  String keep(other);  // other may be this String
  if (makeWritable()) text_->append(*keep.text_), refresh();
  return *this;
}

bool String::appendCString(TextEncoding encoding, const char* text) {
  if (!text || !*text) return true;
  if (!makeWritable()) return false;
  bool ok = text_->appendCString(encoding, text, -1) == kResultOk;
  refresh();
  return ok;
}

String& String::appendFormat(const String& format, const Variant* args, int32_t count) {
  if (!makeWritable()) return *this;
  IStringConversion* c = conversion();
  if (!c) return *this;
  std::vector<VariantValue> raw;
  for (int32_t i = 0; args && i < count; ++i) raw.push_back(args[i].raw());  // borrowed views
  String keep(format);
  c->appendFormat(keep.data(), raw.data(), static_cast<int32_t>(raw.size()));
  c->release();
  for (VariantValue& v : raw) v.type = VariantValue::kEmpty;  // never release borrowed views
  refresh();
  return *this;
}

String& String::appendFormatArg(const String& format, const Variant& arg) { return appendFormat(format, &arg, 1); }

String& String::insert(int32_t index, const String& other) {
  String keep(other);
  if (makeWritable()) text_->insert(index, *keep.text_), refresh();
  return *this;
}

String& String::remove(int32_t index, int32_t count) {
  if (makeWritable()) text_->remove(index, count), refresh();
  return *this;
}

String& String::truncate(int32_t index) {
  if (index < length() && makeWritable()) text_->truncate(index), refresh();
  return *this;
}

String& String::trimWhitespace() {
  if (makeWritable()) text_->trimWhitespace(), refresh();
  return *this;
}

String& String::toLowercase() {
  if (makeWritable()) text_->toLowercase(), refresh();
  return *this;
}

String& String::normalize() {
  if (makeWritable()) text_->normalize(kNormalizeCompose), refresh();
  return *this;
}

int32_t String::replace(const String& search, const String& replacement) {
  if (search.isEmpty() || !makeWritable()) return 0;
  String s(search), r(replacement);
  int32_t n = text_->replace(*s.text_, *r.text_, 0);
  refresh();
  return n;
}

String& String::appendInt(int32_t value) { return appendInt64(value); }

String& String::appendInt64(int64_t value) {
  if (!makeWritable()) return *this;
  if (IStringConversion* c = conversion()) c->appendInt64(value, -1), c->release();
  refresh();
  return *this;
}

String& String::appendHexValue(int64_t value, int32_t digits) {
  if (!makeWritable()) return *this;
  if (IStringConversion* c = conversion()) c->appendHex(value, digits), c->release();
  refresh();
  return *this;
}

String& String::appendFloatValue(double value, int32_t decimals) {
  if (!makeWritable()) return *this;
  if (IStringConversion* c = conversion()) c->appendFloat(value, decimals), c->release();
  refresh();
  return *this;
}
