#pragma once

#include "base/formatters/formatter.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/**
 * The device protocol's two-state unit "onoff": 0 prints the off text, any
 * other value the on text. Scans the on text (any letter case) or "1" to 1,
 * the off text or "0" to 0, and nothing else.
 */
class OnOff : public Core::Formatter {
 public:
  /** All texts lent, must outlive the formatter (literals). */
  OnOff(const char* name = "onoff", const char* onText = "On", const char* offText = "Off") noexcept
      : Core::Formatter(name), onText(onText), offText(offText) {}

  void print(Core::FormatterData& data) const override;

  /** false, value unchanged, for a null text or any other text. */
  [[nodiscard]] bool scan(Core::FormatterData& data) const override;

  const char* getOnText() const noexcept { return onText; }
  const char* getOffText() const noexcept { return offText; }

 private:
  const char* onText;
  const char* offText;
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
