#pragma once
// Locale formatting services of the system library: the wording of dates,
// times, durations, byte sizes and transfer rates shown to the user.
//
// Every print writes into the caller's buffer of size bytes: at most size - 1
// bytes of UTF-8 text and a terminating NUL (nothing at all when the buffer
// is null or size < 1). A text that does not fit is cut at a character
// boundary. Print answers the length written; on failure (a value that is
// not finite, a bad buffer) it answers -1 and leaves an empty text when the
// buffer has room for one.

#include <cstdint>

#include "platform/system/locale/datetime.h"

/// Bits of the scan mode of ILocaleFormat::scanDuration.
enum DurationScanMode : int32_t {
  kDurationClock = 1,  ///< "h:mm:ss", "m:ss" with an optional fraction of seconds
  kDurationUnits = 2,  ///< numbers with units: "1 h 30 min", "90 s", "250 ms"; a bare number is seconds
};

/// Bits of the flags of ILocaleFormat::scanDuration.
enum DurationScanFlags : int32_t {
  kDurationWholeText = 1,  ///< fail when anything but white space follows the duration
};

class ILocaleFormat {
 public:
  /// The date part of date; an empty text for a record without a date (year,
  /// month and day all 0). flags: 0.
  virtual int32_t printDate(char* buffer, int32_t size, const DateTime& date, int32_t flags) const = 0;
  /// The time of day; flags: 0.
  virtual int32_t printTime(char* buffer, int32_t size, const TimeOfDay& time, int32_t flags) const = 0;
  /// A duration given in seconds. withFraction adds the milliseconds.
  virtual int32_t printDuration(char* buffer, int32_t size, double seconds, bool withFraction) const = 0;
  /// A number of bytes in the largest fitting unit of 1024 up to "GB". flags: 0.
  virtual int32_t printByteSize(char* buffer, int32_t size, double bytes, int32_t flags) const = 0;
  /// A transfer rate in bytes per second, worded like a byte size. flags: 0.
  virtual int32_t printBytesPerSecond(char* buffer, int32_t size, double bytesPerSecond, int32_t flags) const = 0;
  /// Reads a duration in seconds from text (null counts as empty) in the
  /// forms that scanMode (DurationScanMode bits) allows. Answers 0 with
  /// seconds set, else 1 with seconds unchanged.
  virtual int32_t scanDuration(double& seconds, const char* text, int32_t scanMode, int32_t flags) const = 0;

 protected:
  ~ILocaleFormat() = default;
};
