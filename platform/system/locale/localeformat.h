#pragma once
// The locale formatting services as the application ships them: English
// wording with ISO dates, independent of the process's C locale (so that the
// decimal point is always "." and texts are the same on every machine).
//
//   printDate            "2021-03-07"
//   printTime            "09:05:00"
//   printDuration        "0:42", "12:05", "1:02:03" (hours are not folded into
//                        days); with the fraction "1:02:03.250"; negative
//                        durations get a leading "-"
//   printByteSize        "512 B", "1.5 KB", "20.0 MB", "3.00 GB" (units of
//                        1024; larger sizes stay in "GB")
//   printBytesPerSecond  the byte size followed by "/s": "1.5 KB/s"
//
// scanDuration reads, as the mode allows:
//   kDurationClock  "[-]h:mm:ss[.fff]" or "[-]m:ss[.fff]" (the fields after
//                   the first are below 60); a bare number is seconds
//   kDurationUnits  terms "<number> <unit>" summed up, the unit being one of
//                   h, hr, hrs, hour, hours, m, min, mins, minute, minutes,
//                   s, sec, secs, second, seconds, ms, millisecond,
//                   milliseconds (any letter case); a number without unit
//                   counts as seconds
// A decimal comma counts as a decimal point. Only the first 255 bytes of a
// text are read; durations beyond 10^12 seconds are refused.

#include "platform/system/locale/ilocaleformat.h"

class LocaleFormat final : public ILocaleFormat {
 public:
  /// Longest text that scanDuration reads, in bytes.
  static constexpr int32_t kMaxScanText = 255;
  /// Largest duration, in seconds, that is printed or scanned.
  static constexpr double kMaxDuration = 1e12;

  int32_t printDate(char* buffer, int32_t size, const DateTime& date, int32_t flags) const override;
  int32_t printTime(char* buffer, int32_t size, const TimeOfDay& time, int32_t flags) const override;
  int32_t printDuration(char* buffer, int32_t size, double seconds, bool withFraction) const override;
  int32_t printByteSize(char* buffer, int32_t size, double bytes, int32_t flags) const override;
  int32_t printBytesPerSecond(char* buffer, int32_t size, double bytesPerSecond, int32_t flags) const override;
  int32_t scanDuration(double& seconds, const char* text, int32_t scanMode, int32_t flags) const override;
};
