// links: persistence
// dict: ubjson.dict
//
// The application's UBJSON (binary JSON) archive reading a document into an Attributes
// tree, fed through reads of any size and with every flag of the archive.
// Checked: load -> save -> load -> save gives the same bytes
// (fuzz/support/archivedocument.h).

#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/archivedocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArchiveDocument::readDocument(data, size, ArchiveDocument::Kind::kUbjson);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  return ArchiveDocument::seeds(ArchiveDocument::Kind::kUbjson);
}
