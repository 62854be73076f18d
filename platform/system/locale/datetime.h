#pragma once
// A calendar date and time of day as plain fields, the value that the
// framework's date-time boxes hold and the locale services print.
//
// Month and day count from 1. No operation limits or normalises the fields:
// a record may hold any values, and the code that reads one copes with them.

#include <cstdint>

/// The time-of-day part of a DateTime, in the same field order.
struct TimeOfDay {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t ms = 0;  ///< milliseconds
};

struct DateTime {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t ms = 0;  ///< milliseconds

  /// The fields from hour on.
  TimeOfDay getTime() const { return TimeOfDay{hour, minute, second, ms}; }

  bool operator==(const DateTime&) const = default;
};
