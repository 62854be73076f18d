#pragma once

#include "base/formatters/formatter.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/** The device protocol's unit "ch_name": 0 prints "Off", n prints "Ch n". Cannot scan. */
class ChannelNameFormatter : public Core::Formatter {
 public:
  ChannelNameFormatter() noexcept : Core::Formatter("ch_name") {}

  void print(Core::FormatterData& data) const override;
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
