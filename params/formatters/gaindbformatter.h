#pragma once

#include "base/formatters/formatter.h"

/// A linear gain shown in dB, rounded to one decimal: 0.5 prints "-6.0 dB",
/// 2.0 "+6.0 dB", 1.0 "0 dB" (with or without the unit), a gain below
/// about -144 dB "-oo dB". Scans dB back into a linear gain.
class GainDbFormatter : public Core::Formatter {
 public:
  /// The smallest gain that is not shown as "-oo".
  static constexpr double kSilence = 6.316840028830484e-08;
  /// The gain that a scanned level below -144 dB becomes.
  static constexpr float kScanFloor = 6.309573e-8f;

  /// name: lent, must outlive the formatter.
  GainDbFormatter(const char* name, bool showUnit) noexcept : Core::Formatter(name), showUnit_(showUnit) {}

  void print(Core::FormatterData& data) const override;
  /// false, value unchanged, when the text has no leading number ("-oo"
  /// included).
  bool scan(Core::FormatterData& data) const override;

 private:
  bool showUnit_;
};
