#pragma once

#include "base/formatters/onoff.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/** The device protocol's unit "lowhigh": "High" for any value but 0, "Low" for 0. */
class LowHigh : public OnOff {
 public:
  LowHigh() noexcept : OnOff("lowhigh", "High", "Low") {}
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
