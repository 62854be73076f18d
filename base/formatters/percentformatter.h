#pragma once

#include "base/formatters/formatter.h"

namespace Core {

/**
 * A fraction as percent (1.0 = 100 %), rounded to 0.1 % and printed with the
 * given number of decimals: "50 %", "12.3 %", "12.30 %".
 */
class PercentFormatter : public Formatter {
 public:
  /** name: lent. decimals: 0..9 (clamped). */
  PercentFormatter(const char* name, int decimals) noexcept;

  void print(FormatterData& data) const override;

  /** A number read by scanFloat, times 0.01; false, value unchanged, when no number was read. */
  [[nodiscard]] bool scan(FormatterData& data) const override;

  const char* getFormat() const noexcept { return format; }

 private:
  char format[16];
};

}  // namespace Core
