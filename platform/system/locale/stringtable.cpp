/*
 * Answers a key with its own text after filling in variables. The constructor filters and orders
 * the variables once; getText decodes the UTF-8 key to UTF-16, passes it through expand and wraps
 * the result in a new text object. expand relies on the order set by the constructor.
 */
#include "platform/system/locale/stringtable.h"

#include <algorithm>

#include "platform/text/textcodec.h"
#include "platform/text/textlibrary.h"

namespace {

bool isNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c); });
}

}  // namespace

StringTable::StringTable(const Variables& variables) {
  for (const auto& v : variables)
    if (isName(v.first)) variables_.push_back(v);
  // Longest first lets expand stop at its first match: "$APPNAME" must find APPNAME before APP.
  // The stable sort keeps the earlier of two equal names in front, so that one wins.
  std::stable_sort(variables_.begin(), variables_.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::u16string StringTable::expand(const std::u16string& text) const {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'$') {
      out += text[i++];
      continue;
    }
    const std::u16string* value = nullptr;
    size_t length = 0;
    for (const auto& [name, v] : variables_) {
      // i is below text.size() here, so the subtraction cannot wrap.
      if (text.size() - i - 1 < name.size()) continue;
      bool same = true;
      for (size_t k = 0; k < name.size() && same; ++k) same = text[i + 1 + k] == static_cast<char16_t>(name[k]);
      if (same) {
        value = &v;
        length = name.size();
        break;
      }
    }
    if (value) {
      // The value is appended without being scanned again, so a "$" inside it is never expanded
      // and expansion always ends.
      out += *value;
      i += 1 + length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

tresult StringTable::getText(IString** out, const char*, const char* key) {
  if (!out) return kInvalidArgument;
  *out = nullptr;
  if (!key) return kInvalidArgument;
  std::u16string text;
  if (!TextCodec::decode(TextEncoding::UTF8, key, text)) return kInvalidArgument;
  text = expand(text);
  *out = CreateString(text.c_str(), static_cast<int32_t>(text.size()));
  return *out ? kResultOk : kOutOfMemory;
}
