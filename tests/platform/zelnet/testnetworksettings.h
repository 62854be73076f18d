// The network settings the tests' clients and servers share: a private port
// range of their own and a quick probe, so two tests side by side never see
// each other's devices and a device is found within a fraction of a second.
#pragma once

#include <cstdint>

#include "platform/zelnet/settings.h"

/// Settings on the ports from portBase: discoveryPorts announcement ports,
/// then clientPorts client ports, a probe every probeMs (0 keeps the library's
/// default). A device started on the same base and counts finds the client.
inline Korvalis::ZEL::Settings zelTestSettings(uint16_t portBase, uint16_t discoveryPorts, uint16_t clientPorts,
                                               int32_t probeMs) {
  Korvalis::ZEL::Settings settings;
  settings.portBase = portBase;
  settings.portCount = discoveryPorts;
  settings.clientPortCount = clientPorts;
  if (probeMs > 0) settings.probeIntervalMs = probeMs;
  return settings;
}
