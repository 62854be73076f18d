/*
 * Prints a dB value as it is, through a format assembled from the decimals and the unit; no
 * conversion to or from linear gain takes place.
 */
#include "params/formatters/gainformatter.h"

#include "base/formatters/cstringbuffer.h"
#include "base/formatters/scanfloat.h"

GainFormatter::GainFormatter(const char* name, int decimals, bool showUnit) noexcept
    : Core::Formatter(name),
      decimals_(decimals < 0   ? 0
                : decimals > 9 ? 9
                               : decimals),
      showUnit_(showUnit) {}

void GainFormatter::print(Core::FormatterData& data) const {
  // "%.0Nf" with N the number of decimals.
  Core::CStringBuffer<32> format;
  format.appendFormat("%%.0%df", decimals_);
  // Two decimals with the unit give "%.02f dB". The unit becomes part of the format, so a percent
  // sign in it would need doubling.
  if (showUnit_) format.append(" dB");
  Core::CStringBuffer<128> text;
  text.appendFormat(format.str(), static_cast<double>(data.value));
  copyOut(data, text);
}

bool GainFormatter::scan(Core::FormatterData& data) const { return Core::scanFloat(data.value, data.text); }
