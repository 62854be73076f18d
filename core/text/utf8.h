#pragma once
// Conversions between String and UTF-8: the one way every layer above the
// core, and every test, turns a String into UTF-8 bytes and back.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/string.h"
#include "platform/text/textlibrary.h"

/// The text as UTF-8; empty when it cannot be encoded (an unpaired
/// surrogate). Owns and lends nothing.
inline std::string toUtf8(const String& text) {
  if (text.isEmpty()) return {};
  std::vector<char> buffer(static_cast<size_t>(text.length()) * 4 + 1);
  int32_t n = text.toCString(TextEncoding::UTF8, buffer.data(), static_cast<int32_t>(buffer.size()));
  return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

/// The UTF-8 bytes as text; false (out untouched) when they are not valid UTF-8.
inline bool fromUtf8(std::string_view bytes, String& out) {
  if (bytes.empty()) {
    out.clear();
    return true;
  }
  IString* s = CreateStringFromCString(TextEncoding::UTF8, bytes.data(), static_cast<int32_t>(bytes.size()));
  if (!s) return false;
  out = String::adopt(s);
  return true;
}
