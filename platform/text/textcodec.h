#pragma once
// Conversion between UTF-16 and the 8-bit encodings of TextEncoding.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/textencoding.h"

class TextCodec {
 public:
  /// Decodes bytes into UTF-16 and appends to out. False (out unchanged) for
  /// an unknown encoding or malformed input (bad UTF-8 sequence, odd UTF-16
  /// byte count, unpaired surrogate in UTF-16 input, invalid Shift-JIS).
  [[nodiscard]] static bool decode(TextEncoding encoding, std::string_view bytes, std::u16string& out);

  /// Encodes text into buffer: at most size - 1 bytes, never splitting a
  /// character, then a NUL. Answers the bytes written without the NUL, or -1
  /// (buffer holds "" when size >= 1) for an unknown encoding, size < 1 or text
  /// that cannot be encoded (an unpaired surrogate in "UTF8", a character
  /// Shift-JIS lacks). "ASCI" writes '?' for characters above U+00FF.
  static int32_t encode(TextEncoding encoding, std::u16string_view text, char* buffer, int32_t size);

  /// Worst-case bytes per UTF-16 character in an encoding.
  static int32_t bytesPerChar(TextEncoding encoding);
};
