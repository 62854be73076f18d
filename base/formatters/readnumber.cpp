/*
 * Reads decimal numbers by first rewriting them into a plain form. readNumberPrefix checks the
 * grammar itself, collects the accepted characters with '.' as separator, and has strtod_l convert
 * them under a private C locale. readNumber builds on it and accepts only a number that fills the
 * whole text.
 */
#include "base/formatters/readnumber.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace Core {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A C locale of its own: the number is read with '.' whatever locale the
// process (or the display library) has set.
locale_t cLocale() {
  // Made once and never freed; if newlocale fails, the null is kept and later reads answer 0 too.
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::size_t readNumberPrefix(std::string_view text, double& value, std::string_view separator) noexcept {
  // Only '.' is read; the user's separator is taken as one.
  const bool otherSeparator = !separator.empty() && separator != ".";
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
  bool digits = false;
  bool point = false;
  for (;;) {
    if (i < text.size() && isDigit(text[i])) {
      plain.push_back(text[i++]);
      digits = true;
    } else if (!point && i < text.size() && text[i] == '.') {
      plain.push_back(text[i++]);
      point = true;
    } else if (!point && otherSeparator && text.substr(i, separator.size()) == separator) {
      plain.push_back('.');
      // A separator can be several bytes long, so i counts bytes of text while plain grows by one.
      i += separator.size();
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // k looks ahead while i stays put, so an exponent without digits is left unread: "2em" reads
    // as 2 and takes one byte.
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && isDigit(text[k])) {
      plain.append(text.substr(i, k - i));
      while (k < text.size() && isDigit(text[k])) plain.push_back(text[k++]);
      i = k;
    }
  }
  const locale_t c = cLocale();
  if (!c) return 0;
  char* end = nullptr;
  const double read = strtod_l(plain.c_str(), &end, c);
  if (end != plain.c_str() + plain.size()) return 0;
  value = read;
  return i;
}

bool readNumber(std::string_view text, double& value, std::string_view separator) noexcept {
  // A local takes the result because the prefix reader also stores a number for "5 dB", where
  // value must stay untouched.
  double read = 0;
  if (text.empty() || readNumberPrefix(text, read, separator) != text.size()) return false;
  value = read;
  return true;
}

std::string userDecimalSeparator() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix && *radix ? std::string(radix) : std::string(".");
}

}  // namespace Core
