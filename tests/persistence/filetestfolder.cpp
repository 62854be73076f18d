/*
 * Prepares one temporary folder for the whole test program before the first test runs, registers
 * the persistence library, and deletes the folder after the last test.
 */
#include "tests/support/filetestfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/persistencelibrary.h"
#include "tests/support/testhome.h"

namespace {

class FileEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    FileTestFolder::path();
    PersistenceLibrary::registerLibrary();
  }
  void TearDown() override {
    // With an error code the removal reports a failure instead of throwing during teardown.
    std::error_code ec;
    std::filesystem::remove_all(FileTestFolder::path(), ec);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FileEnvironment);

}  // namespace

const std::string& FileTestFolder::path() {
  // Made on the first call and kept, so later callers get the same folder.
  static const std::string folder = makeTestHome("dovrin-persistence");
  return folder;
}
