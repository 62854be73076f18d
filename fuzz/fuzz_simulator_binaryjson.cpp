// links: simulator_core
// dict: ubjson.dict
//
// The simulator's binary JSON reader (message bodies "BU"/"BZ" and the
// binary settings file), fed through reads of any size. Checked: where it
// gives up lies within the input, and what it read saves and reads back to
// the same bytes (fuzz/support/simulatordocument.h).

#include "fuzz/support/simulatordocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SimulatorDocument::readDocument(data, size, Core::Portable::Archiver::kBinaryJson);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() { return SimulatorDocument::seeds(Core::Portable::Archiver::kBinaryJson); }
