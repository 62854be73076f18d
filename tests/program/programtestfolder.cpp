#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/filetestfolder.h"
#include "tests/support/testhome.h"

namespace {

class FolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { FileTestFolder::path(); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(FileTestFolder::path(), ec);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FolderEnvironment);

}  // namespace

const std::string& FileTestFolder::path() {
  static const std::string folder = makeTestHome("dovrin-program");
  return folder;
}
