#pragma once

#include "base/formatters/formatter.h"

/// Tempo with up to four decimals and at least two: "120.00 BPM",
/// "123.4567 BPM", or without the unit "120.00".
class BpmFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  BpmFormatter(const char* name, bool showUnit) noexcept : Core::Formatter(name), showUnit_(showUnit) {}

  void print(Core::FormatterData& data) const override;
  /// scanFloat into the value: on failure the value becomes 0 and the answer
  /// is false.
  bool scan(Core::FormatterData& data) const override;

 private:
  bool showUnit_;
};
