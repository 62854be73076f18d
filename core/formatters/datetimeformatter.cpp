/*
 * Unboxes a date-time object and joins the locale's date and time texts; a value without that
 * interface leaves the text empty.
 */
#include "core/formatters/datetimeformatter.h"

#include "core/boxed/iboxeddatetime.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/locale/localemanager.h"

bool DateTimeFormatter::print(String& text, const Variant& value) const {
  text.clear();
  auto box = queryReference<IBoxedDateTime>(value.asObject());
  if (!box) return true;
  // Gives date a defined content before the box is asked to fill it.
  DateTime date{1900, 1, 1, 0, 0, 0, 0};
  box->getValue(date);

  const ILocaleFormat* format = GetLocaleManager()->getFormat();
  char buffer[256];
  // The blank is added together with the date, so a missing date leaves no leading blank.
  if (format->printDate(buffer, sizeof buffer, date, 0) > 0) {
    text.appendCString(TextEncoding::UTF8, buffer);
    text.appendCString(TextEncoding::ASCII, " ");
  }
  if (format->printTime(buffer, sizeof buffer, date.getTime(), 0) > 0) text.appendCString(TextEncoding::UTF8, buffer);
  return true;
}
