/*
 * Parses a float from a bounded local copy, in which commas can become points without changing the
 * caller's text.
 */
#include "base/formatters/scanfloat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Core {

bool scanFloat(float& out, const char* text) noexcept {
  out = 0.f;
  if (!text) return false;

  char copy[128];
  int n = 0;
  for (; n < 127 && text[n]; n++) copy[n] = text[n] == ',' ? '.' : text[n];
  copy[n] = 0;

  // Parsed independently of the process locale, so "." stays the decimal point.
  const char* p = copy;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') p++;
  // from_chars takes no leading '+', so one is skipped; "+-5" and "++5" keep theirs and fail.
  if (*p == '+' && p[1] != '-' && p[1] != '+') p++;

  float value = 0.f;
  auto result = std::from_chars(p, copy + n, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr == p || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace Core
