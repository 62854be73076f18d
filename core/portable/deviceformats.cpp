/*
 * Offers one shared instance of each of six device formatters to a registry list and reports
 * whether the list took them all.
 */
#include "core/portable/deviceformats.h"

#include "core/portable/celsius.h"
#include "core/portable/channelnameformatter.h"
#include "core/portable/fahrenheit.h"
#include "core/portable/lowhigh.h"
#include "core/portable/onoff.h"
#include "core/portable/yesno.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

bool registerDeviceFormats (Core::FormatterRegistryList& list)
{
    // Static, so the pointers given to the list stay valid after the return.
    static OnOff onOff;
    static YesNo yesNo;
    static LowHigh lowHigh;
    static Fahrenheit fahrenheit;
    static Celsius celsius;
    static ChannelNameFormatter channelName;

    Core::Formatter* const formats[] = {&onOff, &yesNo, &lowHigh, &fahrenheit, &celsius, &channelName};
    bool all = true;
    // add is called before all is tested, so one refusal does not keep later formatters out.
    for(Core::Formatter* f : formats)
        all = list.add (f) && all;
    return all;
}

} // namespace Format
} // namespace ZEL
} // namespace Korvalis
