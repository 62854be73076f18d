#include "filetestfolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "core/corelibrary.h"
#include "persistence/persistencelibrary.h"

namespace {

std::string makeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dovrin-persistence-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  std::string root = made;
  setenv("HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/home/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/home/data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "/home/docs").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("APPDATA", (root + "/appdata").c_str(), 1);
  return root;
}

class FileEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    FileTestFolder::path();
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
  static const std::string folder = makeFolder();
  return folder;
}
