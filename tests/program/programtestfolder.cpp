/*
 * Sets up the process once for the tests linked with it, registering the program's libraries
 * before the first test and removing the shared test folder after the last.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "appshell/startup/programentry.h"
#include "params/components/componentfactoryregistry.h"
#include "platform/system/kernel/console.h"
#include "platform/system/systemlibrary.h"
#include "program/productstartup.h"
#include "remote/remotelibrary.h"
#include "speakers/speakerslibrary.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/testhome.h"

namespace {

class ProgramEnvironment : public ::testing::Environment {
 public:
  // The tests' own client of the speakers mirrors them as the program does.
  void SetUp() override {
    // Called for its effect: the first call runs makeTestHome, here ahead of the library
    // registration.
    FileTestFolder::path();
    MarkMainThread();
    ProgramEntry::registerLibraries();
    ProductStartup::registerLibraries();
    (void)SpeakersLibrary::registerComponents(*ComponentFactoryRegistry::instance());
    (void)RemoteLibrary::loadComponentModel();
    Console::instance().setEcho(false);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error_code a failed removal is ignored instead of throwing.
    std::filesystem::remove_all(FileTestFolder::path(), ec);
  }
};
// Registered during static initialization, before RUN_ALL_TESTS; googletest owns and deletes the
// environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace

const std::string& FileTestFolder::path() {
  static const std::string folder = makeTestHome("dovrin-program");
  return folder;
}
