/*
 * Shifts an integer by the stored offset, up when printing and down when scanning.
 */
#include "core/formatters/plusoneformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"

bool PlusOneFormatter::print(String& text, const Variant& value) const {
  // Widened first: the largest index plus one must not overflow.
  int64_t shown = static_cast<int64_t>(value.asInt()) + offset_;
  text.clear();
  text.appendInt64(shown);
  return true;
}

bool PlusOneFormatter::scan(Variant& value, const String& text) const {
  String trimmed(text);
  trimmed.trimWhitespace();
  Variant parsed;
  parsed.fromString(trimmed);
  if (!parsed.isNumeric()) return false;
  // Widened before subtracting, so the smallest 32-bit number does not overflow; "1" gives 0 and
  // "0" gives -1.
  value = static_cast<int64_t>(parsed.asInt()) - offset_;
  return true;
}
