#pragma once

#include "base/formatters/formatter.h"

/// Times in seconds, shown in ms below one second: 0.005 prints "5.00 ms",
/// 0.02 "20.0 ms", 0.15 "150 ms", 2 "2.00 s". Scans "250 ms" as 0.25,
/// "1.5 s" as 1.5 and a bare number as milliseconds.
class TimeFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  explicit TimeFormatter(const char* name) noexcept : Core::Formatter(name) {}

  void print(Core::FormatterData& data) const override;
  /// false, value unchanged, when the text has no leading number.
  bool scan(Core::FormatterData& data) const override;
};
