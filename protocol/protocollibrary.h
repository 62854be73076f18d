#pragma once
// Registration of the protocol library.
//
// Both programs call it first thing at start-up, before any network manager
// runs (the simulator through SimulatorSetup::run()), so that the network
// library checks the protocol's records (protocolrecords.h) on arrival and
// before sending. Without it the library treats them as opaque records of
// at most kLargestFixedRecord bytes.

class ProtocolLibrary {
 public:
  /// Enters the layouts of the protocol's fixed records ("VP", "CP", "SP",
  /// "EP", "LP", "RP", "IP", "MP", "AK", "BM", "SM") with the network
  /// library. Later calls do nothing and answer the first call's result.
  /// False when a layout could not be entered (the table is full or a code
  /// is taken by another layout).
  [[nodiscard]] static bool registerLibrary();
};
