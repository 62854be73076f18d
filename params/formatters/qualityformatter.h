#pragma once

#include "base/formatters/formatter.h"

/// Filter quality: the stored value is half the Q that is shown, so a stored
/// 0.355 prints "0.71" and "0.71" scans as 0.355.
class QualityFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  explicit QualityFormatter(const char* name) noexcept : Core::Formatter(name) {}

  void print(Core::FormatterData& data) const override;
  /// false, value unchanged, when the text has no leading number.
  bool scan(Core::FormatterData& data) const override;
};
