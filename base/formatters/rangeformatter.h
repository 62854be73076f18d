#pragma once

#include <string>

#include "base/formatters/formatter.h"

namespace Core {

/**
 * A formatter with labels at the ends of the value's range, made by the
 * registry list for specifiers such as "gain/Off" (label at the minimum) or
 * "gain/~/Max" (label at the maximum only). Away from the labelled ends, and
 * whenever the caller gives no range, the base formatter prints. Scanning is
 * the base formatter's (labels are not read back).
 */
class RangeFormatter : public Formatter {
 public:
  /** Labels are compared within this absolute distance of the range ends. */
  static constexpr float kTolerance = 0.01f;
  /** Longest label kept, in characters. */
  static constexpr int kMaxLabel = 31;

  /**
   * specifier: copied whole, and it is the formatter's name (so the list finds
   * this formatter again by the full specifier, however long).
   * base: lent, must outlive this formatter.
   * minText, maxText: copied, cut to kMaxLabel characters; null or empty
   * for no label.
   */
  RangeFormatter(const char* specifier, const Formatter* base, const char* minText, const char* maxText);

  void print(FormatterData& data) const override;
  [[nodiscard]] bool scan(FormatterData& data) const override;

  const Formatter* getBase() const noexcept { return base; }
  const char* getMinText() const noexcept { return minText; }
  const char* getMaxText() const noexcept { return maxText; }

 private:
  std::string specifier;  // the text that the name points at
  const Formatter* base;
  char minText[kMaxLabel + 1];
  char maxText[kMaxLabel + 1];
};

}  // namespace Core
