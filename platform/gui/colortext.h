#pragma once
// Colour values as text, the graphics helper's colour texts.
//
// A colour is 32 bits: byte 0 red, byte 1 green, byte 2 blue, byte 3 alpha
// (0xFF000000 is opaque black). Its text is "#RRGGBBAA" in upper-case hex;
// with kColorTextShort an opaque colour drops the alpha ("#RRGGBB").

#include <cstdint>

enum ColorTextFlags : int32_t {
  kColorTextShort = 1,
};

/// Writes the text of color into buffer (size bytes, cut to fit and always
/// terminated when size > 0). Answers the number of characters written, 0
/// when buffer is null or size <= 0.
int32_t ColorToText(uint32_t color, char* buffer, int32_t size, int32_t flags);

/// Reads "#RRGGBB" (opaque) or "#RRGGBBAA", either letter case, with blanks
/// allowed around it. false, out unchanged, for null or any other text
/// (at most 255 characters are looked at).
[[nodiscard]] bool ColorFromText(uint32_t& out, const char* text);
