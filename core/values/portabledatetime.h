#pragma once
// The portable text of a date and time: the fixed form
// "YYYY/MM/DD hh:mm:ss.mmm" ("%04d/%02d/%02d %02d:%02d:%02d.%03d") in which
// date-time boxes store their value, whatever the user's locale.

#include "core/text/string.h"
#include "platform/system/locale/datetime.h"

/// The portable text of date (8-bit text). Fields are printed as they are,
/// without range checks.
String formatPortableDateTime(const DateTime& date);

/// Reads a portable text into out. All seven fields are first set to 0; then
/// the fields are read in order as the form gives them (each field at most as
/// many characters as its width: 4 for the year, 3 for the milliseconds, 2
/// for the others, an optional sign included; white space may precede a
/// field; the separators must match) until the first one that does not
/// match, and every field read is stored. Text after the last field is
/// ignored; only the first 255 bytes of the text are looked at.
///
/// Answers true when at least the date (year, month and day) was read, so
/// "2021/03/07" and "2021/03/07 09:05" parse; false for text that does not
/// parse (out then holds the fields that were read, the rest 0).
[[nodiscard]] bool scanPortableDateTime(DateTime& out, const String& text);
