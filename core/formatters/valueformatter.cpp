/*
 * Supplies the refusing defaults that concrete formatters override, and the number helpers they
 * share for printing and scanning.
 */
#include "core/formatters/valueformatter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/values/variant.h"

tresult ValueFormatter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IFormatter>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
}

bool ValueFormatter::print(String&, const Variant&) const { return false; }

bool ValueFormatter::scan(Variant&, const String&) const { return false; }

double ValueFormatter::toDouble(const Variant& value) { return value.asDouble(); }

bool ValueFormatter::readLeadingNumber(const String& text, double& number) {
  char buffer[128];
  if (text.isEmpty() || text.toCString(TextEncoding::ASCII, buffer, sizeof buffer) < 0) return false;
  // from_chars knows only the decimal point. Thousands separators are not recognised: "1,234"
  // reads as 1.234.
  for (char* c = buffer; *c; c++)
    if (*c == ',') *c = '.';
  const char* p = buffer;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') p++;
  // The sign is taken by hand because from_chars accepts no plus. Digits must follow it directly,
  // so "- 5" is refused.
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Digits must come first: no "inf", "nan" or hexadecimal forms.
  if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) return false;
  double value = 0;
  const char* end = buffer + std::char_traits<char>::length(buffer);
  // The fixed format leaves an exponent unread, so "2e3" gives 2 and the rest is ignored like a
  // unit.
  auto result = std::from_chars(p, end, value, std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  number = negative ? -value : value;
  return true;
}
