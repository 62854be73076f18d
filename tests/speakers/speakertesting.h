#pragma once
// Small helpers of the speaker tests.

#include <cstdint>
#include <string>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/settings.h"
#include "speakers/app/speakerapp.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/support/pumpuntilquiet.h"

inline double valueOf(IParameter* p) {
  Variant v;
  if (p) p->getValue(v);
  return v.asDouble();
}

inline std::string textOf(IParameter* p) {
  Variant v;
  if (p) p->getValue(v);
  return toUtf8(v.asString());
}

/// Delivers every pending message (parameters signal "changed" deferred).
inline void pumpSignals() { pumpUntilQuiet(SignalHandler::instance()); }

/// The process's one application, made at the first call (the runtime root
/// keeps it).
inline SpeakerApp& app() {
  static SpeakerApp* made = [] {
    auto a = ObjectReference<SpeakerApp>::adopt(new SpeakerApp);
    return a.get();  // the runtime root holds it now
  }();
  return *made;
}

/// A client's network settings on the ports from portBase that the tests
/// start their plindors on: six discovery ports, four client ports, a probe
/// every 250 ms.
inline Korvalis::ZEL::Settings speakerClientSettings(uint16_t portBase) { return zelTestSettings(portBase, 6, 4, 250); }
