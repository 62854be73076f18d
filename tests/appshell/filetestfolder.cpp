#include "tests/support/filetestfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/corelibrary.h"
#include "persistence/persistencelibrary.h"
#include "resources/resourceslibrary.h"
#include "tests/support/testhome.h"

namespace {

// The shell's tests register the libraries the way the program entry does
// and read the built-in theme from the compiled-in resources.
class FileEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    FileTestFolder::path();
    ResourcesLibrary::registerLibrary();
    CoreLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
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
