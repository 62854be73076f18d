/*
 * Wraps a counted IString so that copies share one text and an edit first makes it private through
 * makeWritable(). The code calls through text_ without a null test, so an absent text is
 * represented by the object from GetEmptyString(). Edits end with refresh(), which brings chars_
 * in line with the text object. Formatting, scanning and the number methods other than
 * getTypedFloatValue() go through the IStringConversion interface queried from text_.
 */
#include "core/text/string.h"

#include <string_view>
#include <vector>

#include "base/formatters/readnumber.h"
#include "core/values/variant.h"
#include "platform/text/textlibrary.h"

String::String() : text_(GetEmptyString()) { refresh(); }

String::String(const char* text, TextEncoding encoding)
    : text_(text && *text ? adoptReference(CreateStringFromCString(encoding, text)) : nullptr) {
  // Covers null, empty and unconvertible input alike; assign() is used because the empty text is
  // shared, not handed over.
  if (!text_) text_.assign(GetEmptyString());
  refresh();
}

String::String(const char16_t* chars, int32_t count)
    : text_(chars && count != 0 ? adoptReference(CreateString(chars, count))
                                : ObjectReference<IString>(GetEmptyString())) {
  refresh();
}

String::String(IString* text) : text_(text ? text : GetEmptyString()) { refresh(); }

String::String(const String& other) = default;

String::String(String&& other) noexcept : text_(std::move(other.text_)), chars_(other.chars_) {
  // The moved-from String gets the empty text, so it can still be used.
  other.text_.assign(GetEmptyString());
  other.refresh();
}

String& String::operator=(const String& other) {
  text_ = other.text_;
  refresh();
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) std::swap(text_, other.text_), refresh(), other.refresh();
  return *this;
}

String String::adopt(IString* text) {
  // held gives back the caller's reference on return, after the new String has retained its own;
  // null gives the empty text.
  auto held = adoptReference(text);
  return String(held.get());
}

const String& String::getEmpty() {
  // Never deleted, so the reference stays valid even while static objects are being destroyed.
  static const String* empty = new String;
  return *empty;
}

void String::clear() {
  text_.assign(GetEmptyString());
  refresh();
}

bool String::contains(const String& other, bool caseSensitive) const {
  return text_->find(*other.text_, caseSensitive ? 0 : kStringIgnoreCase) != -1;
}

String String::subString(int32_t index, int32_t count) const { return adopt(text_->subString(index, count)); }

ObjectReference<IStringTokenizer> String::tokenize(const String& delimiters, int32_t flags) const {
  return adoptReference(text_->tokenize(delimiters.data(), flags));
}

int32_t String::toCString(TextEncoding encoding, char* buffer, int32_t size) const {
  return text_->toCString(encoding, buffer, size);
}

ObjectReference<IStringConversion> String::conversion() const { return queryReference<IStringConversion>(text_.get()); }

namespace {

// Reads the text through one getter of its conversion interface; false
// (value unchanged) without the interface or on failure.
template <class T>
bool readWith(const ObjectReference<IStringConversion>& c, tresult (IStringConversion::*get)(T&) const, T& value) {
  return c && (c.get()->*get)(value) == kResultOk;
}

}  // namespace

bool String::getFloatValue(double& value) const { return readWith(conversion(), &IStringConversion::getFloat, value); }

bool String::getTypedFloatValue(double& value) const {
  // Longer than any number worth typing: not one, and never cut to fit.
  char buffer[256];
  if (isEmpty() || length() > 64 || toCString(TextEncoding::UTF8, buffer, sizeof buffer) < 0) return false;
  // Blanks are dropped by narrowing the view, which leaves buffer alone: 1.5 typed between a space
  // and a tab is read as "1.5".
  std::string_view text(buffer);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return Core::readNumber(text, value, Core::userDecimalSeparator());
}

bool String::getIntValue(int64_t& value) const { return readWith(conversion(), &IStringConversion::getInt, value); }

bool String::getHexValue(int64_t& value) const { return readWith(conversion(), &IStringConversion::getHex, value); }

int32_t String::scanFormat(const String& format, Variant* values, int32_t count) const {
  if (!values || count <= 0) return 0;
  auto c = conversion();
  if (!c) return 0;
  // The check above keeps a negative count from turning into a huge size here.
  std::vector<VariantValue> raw(static_cast<size_t>(count));
  int32_t read = c->scanFormat(format.data(), raw.data(), count);
  // Only the values the scan wrote replace the caller's.
  for (int32_t i = 0; i < count; ++i)
    if (raw[i].kind() != VariantValue::kEmpty) values[i].adoptRaw(raw[i]);
  return read;
}

bool String::makeWritable() {
  // A retain given back at once reads the count: 2 means this String holds
  // the only reference.
  int32_t count = text_->retain();
  text_->release();
  // With one other holder the count reads 3, so the text is cloned; when that fails, the String is
  // unchanged and callers skip their edit.
  if (count != 2) {
    auto copy = adoptReference(text_->clone());
    if (!copy) return false;
    text_ = std::move(copy);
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
  // When other is this String, keep's extra reference makes the count 3 even for a sole owner, so
  // text_ becomes a clone and keep still holds the unedited text to append.
  if (makeWritable()) text_->append(*keep.text_), refresh();
  return *this;
}

bool String::appendCString(TextEncoding encoding, const char* text) {
  // Appending nothing succeeds without a private copy being made.
  if (!text || !*text) return true;
  if (!makeWritable()) return false;
  bool ok = text_->appendCString(encoding, text, -1) == kResultOk;
  // Done whether or not the append succeeded, so that chars_ cannot go stale.
  refresh();
  return ok;
}

String& String::appendFormat(const String& format, const Variant* args, int32_t count) {
  if (!makeWritable()) return *this;
  // Queried after makeWritable(), because a clone replaces text_ and an interface obtained earlier
  // would edit the old, shared text.
  auto c = conversion();
  if (!c) return *this;
  std::vector<VariantValue> raw;
  // A null args gives an empty argument list whatever count says.
  for (int32_t i = 0; args && i < count; ++i) raw.push_back(args[i].raw());  // borrowed views
  String keep(format);
  c->appendFormat(keep.data(), raw.data(), static_cast<int32_t>(raw.size()));
  for (VariantValue& v : raw) v.type = VariantValue::kEmpty;  // never release borrowed views
  refresh();
  return *this;
}

String& String::appendFormatArg(const String& format, const Variant& arg) { return appendFormat(format, &arg, 1); }

String& String::insert(int32_t index, const String& other) {
  String keep(other);
  // As in append(), keep forces a clone when other is this String.
  if (makeWritable()) text_->insert(index, *keep.text_), refresh();
  return *this;
}

String& String::remove(int32_t index, int32_t count) {
  if (makeWritable()) text_->remove(index, count), refresh();
  return *this;
}

String& String::truncate(int32_t index) {
  // An index at or past the end changes nothing and makes no copy, such as 5 in a text of length
  // 5.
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
  // So 0 can also mean an empty search or a failed private copy.
  if (search.isEmpty() || !makeWritable()) return 0;
  String s(search), r(replacement);
  int32_t n = text_->replace(*s.text_, *r.text_, 0);
  refresh();
  return n;
}

String& String::appendInt(int32_t value) { return appendInt64(value); }

String& String::appendInt64(int64_t value) {
  if (!makeWritable()) return *this;
  // Without the conversion interface nothing is appended, and the String is still returned for
  // chaining.
  if (auto c = conversion()) c->appendInt64(value, -1);
  refresh();
  return *this;
}

String& String::appendHexValue(int64_t value, int32_t digits) {
  if (!makeWritable()) return *this;
  if (auto c = conversion()) c->appendHex(value, digits);
  refresh();
  return *this;
}

String& String::appendFloatValue(double value, int32_t decimals) {
  if (!makeWritable()) return *this;
  if (auto c = conversion()) c->appendFloat(value, decimals);
  refresh();
  return *this;
}
