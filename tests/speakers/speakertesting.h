#pragma once
// Small helpers of the speaker tests.

#include <string>

#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/system/kernel/signalhandler.h"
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
