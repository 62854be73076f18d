#pragma once
// "System.DateTime": the date and time held by a date-time box, in the
// locale's wording ("2021-03-07 09:05:00"). Print only.

#include "core/formatters/valueformatter.h"

class DateTimeFormatter : public ValueFormatter {
 public:
  explicit DateTimeFormatter(const char* name) : ValueFormatter(name) {}

  /// When value holds an object with IBoxedDateTime: the locale's date text,
  /// a blank when that is not empty, then the locale's time text. Otherwise
  /// the empty text. Always true.
  bool print(String& text, const Variant& value) const override;
  // scan: not supported (the base answers false).
};
