/*
 * Registers six formatters, each a single function-local instance, with the list passed in, and
 * answers true when none was refused.
 */
#include "core/portable/formatters/deviceformats.h"

#include "core/portable/formatters/celsius.h"
#include "core/portable/formatters/channelnameformatter.h"
#include "core/portable/formatters/fahrenheit.h"
#include "core/portable/formatters/lowhigh.h"
#include "core/portable/formatters/onoff.h"
#include "core/portable/formatters/yesno.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

bool registerDeviceFormats (Core::FormatterRegistryList& list)
{
    // These live until process exit, so the list can go on using their addresses after this
    // function returns.
    static OnOff onOff;
    static YesNo yesNo;
    static LowHigh lowHigh;
    static Fahrenheit fahrenheit;
    static Celsius celsius;
    static ChannelNameFormatter channelName;

    Core::Formatter* const formats[] = {&onOff, &yesNo, &lowHigh, &fahrenheit, &celsius, &channelName};
    // One refusal turns this false for good, yet the remaining formatters are still added.
    bool all = true;
    for(Core::Formatter* f : formats)
        all = list.add (f) && all;
    return all;
}

} // namespace Format
} // namespace ZEL
} // namespace Korvalis
