#pragma once

#include "base/formatters/formatter.h"

namespace Core {

/** Two decimals, optionally with a unit: "%.2f" or "%.2f unit". Scans with scanFloat. */
class FloatFormatter : public Formatter {
 public:
  /** name and unit: lent, must outlive the formatter; unit null for none. */
  explicit FloatFormatter(const char* name, const char* unit = nullptr) noexcept : Formatter(name), unit(unit) {}

  void print(FormatterData& data) const override;

  /** scanFloat into the value: on failure the value becomes 0 and the answer is false. */
  [[nodiscard]] bool scan(FormatterData& data) const override;

  const char* getUnit() const noexcept { return unit; }

 private:
  const char* unit;
};

}  // namespace Core
