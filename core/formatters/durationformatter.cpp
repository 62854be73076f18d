/*
 * Converts between seconds and the locale's duration text, passing the stored print option and
 * scan mode to the locale services.
 */
#include "core/formatters/durationformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/locale/localemanager.h"

bool DurationFormatter::print(String& text, const Variant& value) const {
  char buffer[256];
  GetLocaleManager()->getFormat()->printDuration(buffer, sizeof buffer, toDouble(value), printOption_);
  text = String(buffer, TextEncoding::UTF8);
  return true;
}

bool DurationFormatter::scan(Variant& value, const String& text) const {
  char buffer[256];
  if (text.toCString(TextEncoding::UTF8, buffer, sizeof buffer) < 0) return false;
  double seconds = 0;
  // Zero means success here. The result goes to a local first, so a failed scan leaves value
  // untouched.
  if (GetLocaleManager()->getFormat()->scanDuration(seconds, buffer, scanMode_, kDurationWholeText) != 0) return false;
  value = seconds;
  return true;
}
