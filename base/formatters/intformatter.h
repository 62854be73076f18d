#pragma once

#include "base/formatters/formatter.h"

namespace Core {

/**
 * Whole numbers, optionally with a unit: "%d" or "%d unit" of the value
 * truncated toward zero. Scans a leading decimal integer and ignores what
 * follows (such as the unit).
 */
class IntFormatter : public Formatter {
 public:
  /** name and unit: lent, must outlive the formatter; unit null for none. */
  explicit IntFormatter(const char* name, const char* unit = nullptr) noexcept : Formatter(name), unit(unit) {}

  void print(FormatterData& data) const override;

  /** false, value unchanged, for a null text or one without a leading integer. */
  [[nodiscard]] bool scan(FormatterData& data) const override;

  const char* getUnit() const noexcept { return unit; }

 private:
  const char* unit;
};

}  // namespace Core
