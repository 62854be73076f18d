#include "tests/support/filetestfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "appshell/startup/programentry.h"
#include "platform/system/kernel/console.h"
#include "platform/system/systemlibrary.h"
#include "tests/support/testhome.h"

namespace {

// The shell's tests register the libraries the way the program entry does
// and read the built-in resources.
class FileEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    FileTestFolder::path();
    MarkMainThread();
    ProgramEntry::registerLibraries();
    Console::instance().setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(FileTestFolder::path(), ec);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FileEnvironment);

}  // namespace

const std::string& FileTestFolder::path() {
  static const std::string folder = makeTestHome("dovrin-appshell");
  return folder;
}
