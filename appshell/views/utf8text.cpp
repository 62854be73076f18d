#include "appshell/views/utf8text.h"

std::string toUtf8(const String& text) {
  // At most three bytes per UTF-16 unit, and the terminating NUL.
  std::string out(static_cast<size_t>(text.length()) * 3 + 1, '\0');
  int32_t written = text.toCString(TextEncoding::UTF8, out.data(), static_cast<int32_t>(out.size()));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

String fromUtf16(const std::u16string& text) { return String(text.c_str(), static_cast<int32_t>(text.size())); }
