#include "simulator/simulatorsetup.h"

#include "base/formatters/deviceformats.h"
#include "base/formatters/formatterregistrylist.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Korvalis {
namespace ZEL {

bool SimulatorSetup::run() {
  static const bool done = [] {
    Core::Portable::initializeZlibContexts();
    // The lists start with their built-in entries ("int", "float",
    // "percent", ... and "linear", "linrev", "log", "zoom").
    Core::InterpolatorClassList::instance();
    return Format::registerDeviceFormats(Core::FormatterRegistryList::instance());
  }();
  return done;
}

}  // namespace ZEL
}  // namespace Korvalis
