#pragma once

#include "base/formatters/formatter.h"

/// Whole counts padded with zeros to a minimum width: 7 prints "0007" with
/// four digits, 12345 prints "12345".
class CountFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter. digits: 0..20 (clamped).
  CountFormatter(const char* name, int digits) noexcept
      : Core::Formatter(name),
        digits_(digits < 0    ? 0
                : digits > 20 ? 20
                              : digits) {}

  void print(Core::FormatterData& data) const override;
  /// A leading decimal integer (text after it ignored); false, value
  /// unchanged, when there is none.
  bool scan(Core::FormatterData& data) const override;

 private:
  int digits_;
};
