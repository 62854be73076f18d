/*
 * Prepares the process once for all the GUI tests and deletes their shared folder afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gui/guilibrary.h"
#include "platform/system/kernel/console.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/testhome.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    FileTestFolder::path();
    GuiLibrary::registerLibrary();
    Console::instance().setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(FileTestFolder::path(), ec);
  }
};
// Registered during static initialisation, ahead of the test run; GoogleTest owns and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

const std::string& FileTestFolder::path() {
  // makeTestHome runs on the first call only, so SetUp and TearDown get the same folder.
  static const std::string folder = makeTestHome("dovrin-gui");
  return folder;
}
