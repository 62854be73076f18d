// The device-network library: the entry points both programs call.
// Application side: inetworkmanager.h, ifiletransfermanager.h.
// Simulator side: iservernetworkmanager.h, iserverfiletransfermanager.h.
#pragma once

#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/reportfunction.h"

// The process-wide network manager (created on first call with
// Settings::fromEnvironment(); every call answers the same object, which
// lives until the process ends). Never null.
Korvalis::ZEL::NetworkManager* ZELGetNetworkManager();
// The process-wide manager's file transfer manager. Never null.
Korvalis::ZEL::FileTransferManager* ZELGetFileTransferManager();
// Installs the function that receives the report lines of every manager
// without a report function of its own (null: standard output).
void ZELSetReportFunction(Korvalis::ZEL::ReportFunction function);
// Formats a printf-style message (cut to 1023 bytes) and reports it like a
// library report. `context` is not used.
void ZELReportMessage(void* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
