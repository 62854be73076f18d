#pragma once
// Four-letter codes of the text encodings the text library converts between
// its UTF-16 strings and 8-bit text.

#include <cstdint>

enum class TextEncoding : uint32_t {
  ASCII = 0x41534349,     ///< "ASCI": 8-bit text; bytes 0x80-0xFF map to U+0080-U+00FF,
                          ///< characters above U+00FF are written as '?'.
  UTF8 = 0x55544638,      ///< "UTF8"
  UTF16LE = 0x5531364C,   ///< "U16L"
  UTF16BE = 0x55313642,   ///< "U16B"
  ShiftJIS = 0x534A4953,  ///< "SJIS" (converted through iconv)
};
