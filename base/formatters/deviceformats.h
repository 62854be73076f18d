#pragma once

#include "base/formatters/formatterregistrylist.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

/**
 * Enters the device protocol's six unit formatters, in this order, into a
 * formatter list: "onoff", "yesno", "lowhigh", "fahrenheit", "celsius",
 * "ch_name". Both programs call it once at start-up, before any component is
 * built; calling it again adds nothing. The formatters are process-wide
 * static objects lent to the list.
 *
 * Answers false when the list could not take all six.
 */
[[nodiscard]] bool registerDeviceFormats(Core::FormatterRegistryList& list = Core::FormatterRegistryList::instance());

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
