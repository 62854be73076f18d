#pragma once
// What the room tests against real plindor processes share: their time
// limits, a number read from a speaker tree, the network settings of this
// process's speaker lists on the test's own discovery ports, and a plindor
// started on the same ports.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/zelnet/networkmanager.h"
#include "speakers/components/speakercomponent.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/support/plindorprocess.h"

/// How long plindor may take to start and be listed (ms): the sanitizers
/// slow it down.
constexpr int kPlindorStartTimeout = 15000;
/// How long a value may take to reach a device and be read back (ms).
constexpr int kPlindorValueTimeout = 5000;

/// The number at path below speaker (-1000 without speaker or parameter).
inline double numberAt(SpeakerComponent* speaker, const char* path) {
  Variant v;
  IParameter* p = speaker ? speaker->findParameterByPath(CString(path)) : nullptr;
  return p ? p->getValue(v).asDouble() : -1000.0;
}

/// Eight discovery ports from portBase, four client ports, a quick probe.
inline Korvalis::ZEL::Settings plindorNetworkSettings(uint16_t portBase) {
  return zelTestSettings(portBase, 8, 4, 250);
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
