#pragma once

namespace Korvalis {
namespace ZEL {

/// The simulator's static set-up, in a fixed order rather than through the
/// order of static initialisers: the protocol's record layouts with the
/// network library, the main thread's zlib codecs, then the device unit
/// formats in the formatter registry (the parameter tables name them). The
/// attribute pools are made on first use.
struct SimulatorSetup {
  /// Runs the set-up once; later calls do nothing. Call it on the main
  /// thread before anything else. False when the record layouts or the
  /// formats could not all be registered.
  [[nodiscard]] static bool run();
};

}  // namespace ZEL
}  // namespace Korvalis
