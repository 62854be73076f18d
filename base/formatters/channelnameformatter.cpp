/*
 * Turns a channel number into its display text, with zero shown as Off.
 */
#include "base/formatters/channelnameformatter.h"

#include "base/formatters/cstringbuffer.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

void ChannelNameFormatter::print(Core::FormatterData& data) const {
  Core::CStringBuffer<128> text;
  // The test precedes truncation, so 0.5 takes the Ch branch.
  if (data.value == 0.f)
    text.append("Off");
  else
    text.appendFormat("Ch %d", truncateToInt(data.value));
  copyOut(data, text);
}

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
