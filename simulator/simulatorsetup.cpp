#include "simulator/simulatorsetup.h"

#include <new>

#include "base/formatters/deviceformats.h"
#include "base/formatters/formatterregistrylist.h"
#include "base/interpolators/expinterpolator.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/skewinterpolator.h"
#include "protocol/protocollibrary.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Korvalis {
namespace ZEL {

namespace {

template <class T>
Core::Interpolator* makeInterpolator() {
  return new (std::nothrow) T();
}

}  // namespace

bool SimulatorSetup::run() {
  static const bool done = [] {
    // The network library checks the protocol's records from the first one on.
    const bool records = ProtocolLibrary::registerLibrary();
    Core::Portable::initializeZlibContexts();
    // The lists start with their built-in entries ("int", "float",
    // "percent", ... and "linear", "linrev", "log", "zoom").
    // The speaker's own curves come next: without them a volume (-84..10,
    // middle -9, "skew") was linear here while every client maps it through
    // its curve, so a client setting -9 dB left the speaker at -37 dB.
    Core::InterpolatorClassList& curves = Core::InterpolatorClassList::instance();
    const bool mapped = curves.add("skew", &makeInterpolator<SkewInterpolator>) &&
                        curves.add("exp", &makeInterpolator<ExpInterpolator>);
    return Format::registerDeviceFormats(Core::FormatterRegistryList::instance()) && records && mapped;
  }();
  return done;
}

}  // namespace ZEL
}  // namespace Korvalis
