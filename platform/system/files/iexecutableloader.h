#pragma once
// The executable loader of the system library: where the running program
// is, and starting it again.

#include <string>
#include <vector>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

class IExecutableLoader : public IUnknown {
 public:
  static constexpr UID iid{0x4E90B17C, 0xD25A, 0x4683, 0x9C, 0x41, 0x0B, 0xE7, 0x36, 0xA8, 0x5F, 0xD2};

  /// out becomes the "file" location of the executable of module (null or
  /// the program's own handle: the running program). False (out untouched)
  /// when it cannot be found.
  virtual bool getExecutableLocation(const void* module, FileLocation& out) = 0;
  /// Starts the running program again as a new process with arguments
  /// (UTF-8, after the program's path) and this process's environment. The
  /// new process starts with no signal blocked and the default handling of
  /// the signals a program commonly catches; it is not waited for. True
  /// when it was started.
  virtual bool restartProgram(const std::vector<std::string>& arguments) = 0;
  /// Starts the program at path (UTF-8) as a new process with arguments
  /// (after the path) and this process's environment, in the same way as
  /// restartProgram; it is not waited for. False when it could not be
  /// started (missing, not executable).
  virtual bool startProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;

 protected:
  ~IExecutableLoader() = default;
};
