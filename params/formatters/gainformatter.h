#pragma once

#include "base/formatters/formatter.h"

/// Gains in dB with 0, 1 or 2 decimals, optionally followed by " dB":
/// -6 prints "-6.00 dB" with two decimals and the unit, "-6.0" with one
/// decimal and no unit.
class GainFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter. decimals: 0..9 (clamped).
  GainFormatter(const char* name, int decimals, bool showUnit) noexcept;

  void print(Core::FormatterData& data) const override;
  /// scanFloat into the value: on failure the value becomes 0 and the answer
  /// is false.
  bool scan(Core::FormatterData& data) const override;

 private:
  int decimals_;
  bool showUnit_;
};
