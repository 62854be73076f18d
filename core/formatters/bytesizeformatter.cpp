/*
 * Turns a number of bytes into locale text, and reads such text back by scaling its leading number
 * with a binary unit.
 */
#include "core/formatters/bytesizeformatter.h"

#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/locale/localemanager.h"

bool ByteSizeFormatter::print(String& text, const Variant& value) const {
  char buffer[256];
  GetLocaleManager()->getFormat()->printByteSize(buffer, sizeof buffer, toDouble(value), 0);
  text = String(buffer, TextEncoding::UTF8);
  return true;
}

bool ByteSizeFormatter::scan(Variant& value, const String& text) const {
  double number = 0;
  if (!readLeadingNumber(text, number)) return false;
  // The unit may stand anywhere in the text: "1.5 KB" gives 1.5 x 1024 = 1536.
  if (text.find(String("KB")) != -1)
    number *= 1024.0;
  else if (text.find(String("MB")) != -1)
    number *= 1048576.0;
  else if (text.find(String("GB")) != -1)
    number *= 1073741824.0;
  value = number;
  return true;
}
