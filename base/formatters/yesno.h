#pragma once

#include "base/formatters/onoff.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/** The device protocol's unit "yesno": "Yes" for any value but 0, "No" for 0. */
class YesNo : public OnOff {
 public:
  YesNo() noexcept : OnOff("yesno", "Yes", "No") {}
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
