#pragma once

#include "base/formatters/formatter.h"

/// Stereo position 0..1 with the centre at 0.5: "L 50", "< C >", "R 25".
/// Mode 1 counts up to 100 per side and shows the ends as "< L >" and
/// "< R >". Cannot scan.
class PanFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter. mode: 0 or 1.
  PanFormatter(const char* name, int mode) noexcept : Core::Formatter(name), mode_(mode) {}

  void print(Core::FormatterData& data) const override;
  /// Always false; the value is left as it was.
  bool scan(Core::FormatterData& data) const override;

 private:
  int mode_;
};
