#include "simulator/simulatorsetup.h"

#include "base/formatters/deviceformats.h"
#include "base/formatters/formatterregistrylist.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "protocol/protocollibrary.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Korvalis {
namespace ZEL {

bool SimulatorSetup::run() {
  static const bool done = [] {
    // The network library checks the protocol's records from the first one on.
    const bool records = ProtocolLibrary::registerLibrary();
    Core::Portable::initializeZlibContexts();
    // The lists start with their built-in entries ("int", "float",
    // "percent", ... and "linear", "linrev", "log", "zoom").
    Core::InterpolatorClassList::instance();
    return Format::registerDeviceFormats(Core::FormatterRegistryList::instance()) && records;
  }();
  return done;
}

}  // namespace ZEL
}  // namespace Korvalis
