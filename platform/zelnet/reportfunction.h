// Report lines of the network library.
#pragma once

namespace Korvalis::ZEL {

// Receives one report text (no trailing line feed), lent for the call.
// `context` is the one given with the function (null for ZELSetReportFunction).
using ReportFunction = void (*)(void* context, const char* text);

}  // namespace Korvalis::ZEL
