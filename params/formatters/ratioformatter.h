#pragma once

#include "base/formatters/formatter.h"

/// Compression ratios "x:1" ("4.0:1"). When the caller gives a range whose
/// maximum is at least 50, the maximum itself prints "inf:1" and "inf"
/// scans as that maximum.
class RatioFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  explicit RatioFormatter(const char* name) noexcept : Core::Formatter(name) {}

  void print(Core::FormatterData& data) const override;
  /// "inf" as above, otherwise scanFloat into the value (0 and false when no
  /// number is read).
  bool scan(Core::FormatterData& data) const override;
};
