#pragma once
// Texts of the framework (UTF-16 Strings) as the drawing services take them
// (UTF-8), and back.

#include <string>
#include <string_view>

#include "core/text/string.h"

/// text as UTF-8 (empty when it cannot be encoded).
std::string toUtf8(const String& text);
/// UTF-16 text of the GUI library as a String.
String fromUtf16(const std::u16string& text);
