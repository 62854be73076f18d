#pragma once

#include <cstdint>

#include "core/formatters/valueformatter.h"

/// The shared readers of the "Media." formatters. Every print reads its
/// value in one of two ways:
///  - as a number: a double as is, an integer converted, anything else 0 (a
///    double that is not finite counts as 0 too, so no print shows "nan" or
///    "inf");
///  - as an integer: an integer's low 32 bits, a double truncated toward
///    zero and then its low 32 bits, anything else 0.
/// Scans read numbers from the start of the text (blanks before them
/// skipped, a unit after them ignored) and fail on text that does not begin
/// with one; integers are read with strtoll, so they are 64-bit and never
/// overflow silently.
class MediaFormatter : public ValueFormatter {
 public:
  /// name: lent, the registration record's constant name.
  explicit MediaFormatter(const char* name) : ValueFormatter(name) {}

 protected:
  static double readNumber(const Variant& value);
  /// readNumber in single precision (beyond the float range: the largest
  /// float of its sign).
  static float readFloat(const Variant& value);
  static int32_t readInteger(const Variant& value);

  /// Rounded half away from zero, kept as a floating-point number (no
  /// conversion to an integer type, so no range to leave).
  static double roundHalfAway(double x);
  static float roundHalfAway(float x);

  /// The text as 8-bit ASCII in buffer (cut to size - 1 characters); false,
  /// buffer empty, when it cannot be encoded.
  static bool toAscii(const String& text, char* buffer, int32_t size);
  /// A decimal integer at the start of text: blanks, an optional sign,
  /// digits. *end (when given) receives the position after the digits.
  /// False, value untouched, without digits or beyond 64 bits.
  static bool readLeadingInteger(const char* text, int64_t& value, const char** end = nullptr);
  /// readLeadingInteger of the text's ASCII form.
  static bool readLeadingInteger(const String& text, int64_t& value);
  /// The scan of "Media.HexValue": "#" and hexadecimal digits, else a
  /// decimal integer.
  static bool scanHexOrDecimal(const String& text, int64_t& value);

  /// text = the printf result of format (at most 255 characters).
  static void printFormatted(String& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
