// Replacing a file whole: what lands on disk, and what a planted link or a
// bad argument cannot make it do.
#include "platform/system/files/filereplacer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(FileReplacer, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  std::string folder = FileTestFolder::path() + "/replacer";
  fs::create_directories(folder);
  std::string target = folder + "/data.settings";
  FileLocation location = FileLocation::fromPosixPath(target, false);

  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", "first", 5));  // a new file
  EXPECT_EQ(readAll(target), "first");
  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", "second text", 11));
  EXPECT_EQ(readAll(target), "second text");
  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", nullptr, 0));  // empty contents
  EXPECT_EQ(readAll(target), "");
  EXPECT_FALSE(fs::exists(folder + "/tempfile"));

  // A link planted under the temporary name is removed, never written through.
  std::string victim = FileTestFolder::path() + "/victim.txt";
  writeAll(victim, "untouched");
  fs::create_symlink(victim, folder + "/tempfile");
  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", "third", 5));
  EXPECT_EQ(readAll(target), "third");
  EXPECT_EQ(readAll(victim), "untouched");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/tempfile")));

  // Refused arguments change nothing.
  for (const char* temp : {"", ".", "..", "a/b", "data.settings"})
    EXPECT_FALSE(FileReplacer::replace(location, temp, "x", 1)) << temp;
  EXPECT_FALSE(FileReplacer::replace(FileLocation::fromPosixPath(folder, true), "tempfile", "x", 1));
  FileLocation resource{"resource", "", "data.settings", false};
  EXPECT_FALSE(FileReplacer::replace(resource, "tempfile", "x", 1));
  EXPECT_FALSE(FileReplacer::replace(location, "tempfile", nullptr, 3));
  FileLocation missingFolder = FileLocation::fromPosixPath(folder + "/none/data.settings", false);
  EXPECT_FALSE(FileReplacer::replace(missingFolder, "tempfile", "x", 1));
  EXPECT_EQ(readAll(target), "third");
  fs::remove_all(folder);
}
