#pragma once

#include <string>

#include "core/text/string.h"

/// The text as UTF-8, for comparisons with literals.
inline std::string utf8(const String& text) {
  char buffer[512];
  return text.toCString(TextEncoding::UTF8, buffer, sizeof buffer) < 0 ? std::string("<bad>") : std::string(buffer);
}
