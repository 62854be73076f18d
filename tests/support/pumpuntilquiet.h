#pragma once
// Runs a pump (anything whose pump() answers how much it delivered, such as
// the signal handler's queue of posted messages) until a pass delivers
// nothing, those posted while delivering included:
//
//   pumpUntilQuiet(SignalHandler::instance());
//
// A handler that posts itself again would keep it busy for ever: after
// maxPasses passes it gives up with a test failure instead of hanging.
// Names no library, so that tests of every layer can use it.

#include <gtest/gtest.h>

/// Passes a pump may take to quiet down; chains of posted work in the tests
/// end after a handful.
inline constexpr int kQuietPumpPasses = 1000;

/// Answers true once a pass of pump delivered nothing; false (with a
/// non-fatal test failure) when it still delivered after maxPasses passes.
template <class Pump>
bool pumpUntilQuiet(Pump& pump, int maxPasses = kQuietPumpPasses) {
  for (int pass = 0; pass < maxPasses; ++pass)
    if (pump.pump() <= 0) return true;
  ADD_FAILURE() << "the pump never quieted down: still delivering after " << maxPasses
                << " passes (a handler that posts itself again?)";
  return false;
}
