#pragma once
// The executable loader on Linux: the running program is /proc/self/exe
// (once its file was replaced, the file that has its name now); a restart
// spawns it again (posix_spawn).

#include <string>

#include "platform/system/files/iexecutableloader.h"

class ExecutableLoader final : public IExecutableLoader {
 public:
  static ExecutableLoader& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool getExecutableLocation(const void* module, FileLocation& out) override;
  bool restartProgram(const std::vector<std::string>& arguments) override;
  bool startProgram(const std::string& path, const std::vector<std::string>& arguments) override;

  /// Makes the loader report posixPath as the executable (tests place a
  /// stand-in program in a temporary folder); "" restores the real one.
  void setExecutablePath(const std::string& posixPath) { override_ = posixPath; }

 private:
  ExecutableLoader() = default;
  std::string override_;
};
