#pragma once

#include "simulator/core/files/fileiocompletionhandler.h"

/// The program's completion handler for background settings-file work: it
/// prints one line on standard output when a load or save has finished. (A
/// failure is reported by the file I/O manager itself.) One instance per
/// queued operation, owned by its notify entry.
class MyCompletionHandler : public Core::Portable::FileIOCompletionHandler {
 public:
  void saveCompleted(const char* path) override;
  /// The loaded stream is not looked at.
  void loadCompleted(Core::IO::MemoryStream* stream, const char* path) override;
};
