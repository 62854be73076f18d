// Report lines of the network library.
#pragma once

namespace Korvalis::ZEL {

// Receives one report text (no trailing line feed), lent for the call.
// `context` is the one given with the function (null for ZELSetReportFunction).
using ReportFunction = void (*)(void* context, const char* text);

// True when text is the report of a discovery event, a server found
// ("server <id> available: ...") or gone ("server <id> unavailable: ..."):
// news of the network, not a fault. Every other report tells of something
// refused, dropped or failed. Null answers false.
bool isDiscoveryReport(const char* text);

}  // namespace Korvalis::ZEL
