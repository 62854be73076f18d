#pragma once

#include "base/formatters/formatter.h"

/// Milliseconds: "0.5 ms" and "20.0 ms", or finer "0.500 ms" and "20.00 ms".
class MillisecondsFormatter : public Core::Formatter {
 public:
  /// name: lent, must outlive the formatter.
  MillisecondsFormatter(const char* name, bool fine) noexcept : Core::Formatter(name), fine_(fine) {}

  void print(Core::FormatterData& data) const override;
  /// scanFloat into the value: on failure the value becomes 0 and the answer
  /// is false.
  bool scan(Core::FormatterData& data) const override;

 private:
  bool fine_;
};
