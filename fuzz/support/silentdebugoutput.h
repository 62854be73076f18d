// Readers warn through the debug output about what an input holds; a fuzz
// target drops those lines, which would only slow it down and bury its
// findings.
#pragma once

#include "platform/system/systemlibrary.h"

inline void silenceDebugOutput() {
  SetDebugOutputHandler([](int, const void*, const char*, void*) {}, nullptr);
}
