#pragma once

#include "base/formatters/formatter.h"

/// Frequencies in Hz: "1.20 kHz" from 1000 Hz up, "440.0 Hz" from 100 Hz,
/// "63.00 Hz" below; with whole numbers "1 kHz", "440 Hz", "63 Hz". Scans a
/// number and multiplies it by 1000 when the text holds a lower-case "k".
class FrequencyFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  FrequencyFormatter(const char* name, bool wholeNumbers) noexcept
      : Core::Formatter(name), wholeNumbers_(wholeNumbers) {}

  void print(Core::FormatterData& data) const override;
  /// false, value unchanged, when the text has no leading number.
  bool scan(Core::FormatterData& data) const override;

 private:
  bool wholeNumbers_;
};
