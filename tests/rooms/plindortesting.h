#pragma once
// What the room tests against real plindor processes share: the network
// settings of this process's speaker lists on the test's own discovery
// ports, and a plindor started on the same ports.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/zelnet/networkmanager.h"
#include "tests/support/plindorprocess.h"

/// Eight discovery ports from portBase, four client ports, a quick probe.
inline Korvalis::ZEL::Settings plindorNetworkSettings(uint16_t portBase) {
  Korvalis::ZEL::Settings s;
  s.portBase = portBase;
  s.portCount = 8;
  s.clientPortCount = 4;
  s.probeIntervalMs = 250;
  return s;
}

/// A plindor of model with dataFolder as its home, on the ports of
/// plindorNetworkSettings(portBase); a failed start fails the test.
inline std::unique_ptr<PlindorProcess> startPlindor(const std::string& dataFolder, const char* model,
                                                    uint16_t portBase) {
  auto p = std::make_unique<PlindorProcess>(dataFolder);
  p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
  p->setEnvironment("ZELNET_PORT_COUNT", "8");
  p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
  p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
  EXPECT_TRUE(p->start({model}));
  return p;
}
