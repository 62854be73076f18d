/*
 * Builds the device unit formatters once and lends them to the given list.
 */
#include "base/formatters/deviceformats.h"

#include "base/formatters/celsius.h"
#include "base/formatters/channelnameformatter.h"
#include "base/formatters/fahrenheit.h"
#include "base/formatters/lowhigh.h"
#include "base/formatters/onoff.h"
#include "base/formatters/yesno.h"

namespace Korvalis {
namespace ZEL {
namespace Format {

bool registerDeviceFormats(Core::FormatterRegistryList& list) {
  // Static storage keeps the lent pointers valid after this function returns.
  static OnOff onOff;
  static YesNo yesNo;
  static LowHigh lowHigh;
  static Fahrenheit fahrenheit;
  static Celsius celsius;
  static ChannelNameFormatter channelName;

  Core::Formatter* const formats[] = {&onOff, &yesNo, &lowHigh, &fahrenheit, &celsius, &channelName};
  bool all = true;
  // The add stands left of && so that it still runs for later formatters after one has failed.
  for (Core::Formatter* f : formats) all = list.add(f) && all;
  return all;
}

}  // namespace Format
}  // namespace ZEL
}  // namespace Korvalis
