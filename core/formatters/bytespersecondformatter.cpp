/*
 * Hands the value as a double to the locale's rate printer and wraps the UTF-8 buffer in a String.
 */
#include "core/formatters/bytespersecondformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/locale/localemanager.h"

bool BytesPerSecondFormatter::print(String& text, const Variant& value) const {
  char buffer[256];
  GetLocaleManager()->getFormat()->printBytesPerSecond(buffer, sizeof buffer, toDouble(value), 0);
  text = String(buffer, TextEncoding::UTF8);
  return true;
}
