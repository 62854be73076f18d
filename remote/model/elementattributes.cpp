/*
 * Copies a parser's attributes into a vector of UTF-8 pairs that is searched by name from the
 * front, so the first of two equal names wins.
 */
#include "remote/model/elementattributes.h"

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "platform/text/istringdictionary.h"

namespace {

// A static string, so that the reference returned for a missing entry stays valid after the call.
const std::string& emptyText() {
  static const std::string kEmpty;
  return kEmpty;
}

std::string utf8(IString* text) {
  if (!text) return std::string();
  CString converted(String(text), TextEncoding::UTF8);
  return std::string(converted.str());
}

}  // namespace

ElementAttributes::ElementAttributes(const IStringDictionary& attributes) {
  const int32_t n = attributes.countEntries();
  // A negative count is taken as 0; cast to size_t it would ask for a huge reservation.
  entries_.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; ++i)
    entries_.emplace_back(utf8(attributes.getEntryKey(i)), utf8(attributes.getEntryValue(i)));
}

const std::string& ElementAttributes::get(const char* name) const {
  for (const auto& entry : entries_)
    if (entry.first == name) return entry.second;
  return emptyText();
}

void ElementAttributes::set(const char* name, const std::string& text) {
  // A replaced entry keeps its position, so the order of the list changes only by appending.
  for (auto& entry : entries_)
    if (entry.first == name) {
      entry.second = text;
      return;
    }
  entries_.emplace_back(name, text);
}

const std::string& ElementAttributes::nameAt(int32_t index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].first : emptyText();
}

const std::string& ElementAttributes::valueAt(int32_t index) const {
  return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].second : emptyText();
}
