#include "simulator/simulatorsetup.h"

#include "core/portable/formatters/deviceformats.h"
#include "core/portable/formatters/formatterregistrylist.h"
#include "core/portable/interpolators/interpolatorclasslist.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Korvalis {
namespace ZEL {

bool SimulatorSetup::run()
{
	static const bool done = [] {
		Core::Portable::initializeZlibContexts();
		// The lists start with their built-in entries ("int", "float",
		// "percent", ... and "linear", "linrev", "log", "zoom").
		Core::InterpolatorClassList::instance();
		return Format::registerDeviceFormats(Core::FormatterRegistryList::instance());
	}();
	return done;
}

} // namespace ZEL
} // namespace Korvalis
