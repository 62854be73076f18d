#pragma once

#include "base/formatters/intformatter.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/** The device protocol's temperature unit "fahrenheit": whole degrees, "%d F". */
class Fahrenheit : public Core::IntFormatter {
 public:
  Fahrenheit() noexcept : Core::IntFormatter("fahrenheit", "F") {}
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
