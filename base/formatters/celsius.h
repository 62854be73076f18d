#pragma once

#include "base/formatters/intformatter.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/** The device protocol's temperature unit "celsius": whole degrees, "%d C". */
class Celsius : public Core::IntFormatter {
 public:
  Celsius() noexcept : Core::IntFormatter("celsius", "C") {}
};

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
