#include "simulator/simulatorsetup.h"

#include "core/portable/deviceformats.h"
#include "core/portable/formatterregistrylist.h"
#include "core/portable/interpolatorclasslist.h"
#include "simulator/core/zlibcodec.h"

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
