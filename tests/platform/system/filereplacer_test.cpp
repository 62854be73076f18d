// Replacing a file whole: what lands on disk, and what a planted link or a
// bad argument cannot make it do.
#include "platform/system/files/filereplacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// The names in folder that begin with "tempfile", sorted.
std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("tempfile", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void makeOld(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(FileReplacer::kStaleSeconds + 60));
}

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
  EXPECT_TRUE(temporaries(folder).empty());

  // A link planted under a temporary name is never written through.
  std::string victim = FileTestFolder::path() + "/victim.txt";
  writeAll(victim, "untouched");
  fs::create_symlink(victim, folder + "/tempfile");
  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", "third", 5));
  EXPECT_EQ(readAll(target), "third");
  EXPECT_EQ(readAll(victim), "untouched");
  fs::remove(folder + "/tempfile");

  // What killed writers left behind goes once it is stale; a fresh one may
  // be another writer's at work and stays, as does anything else.
  for (const char* name : {"tempfile", "tempfile.Ab12Cd", "tempfile.Zz99Yy", "tempfile.toolong1", "tempfiles"})
    writeAll(folder + "/" + name, "left over");
  for (const char* name : {"tempfile", "tempfile.Ab12Cd", "tempfile.toolong1", "tempfiles"})
    makeOld(folder + "/" + name);
  ASSERT_TRUE(FileReplacer::replace(location, "tempfile", "fourth", 6));
  EXPECT_EQ(readAll(target), "fourth");
  EXPECT_EQ(temporaries(folder), (std::vector<std::string>{"tempfile.Zz99Yy", "tempfile.toolong1", "tempfiles"}));
  for (const char* name : {"tempfile.Zz99Yy", "tempfile.toolong1", "tempfiles"}) fs::remove(folder + "/" + name);

  // Refused arguments change nothing.
  for (const char* temp : {"", ".", "..", "a/b", "data.settings"})
    EXPECT_FALSE(FileReplacer::replace(location, temp, "x", 1)) << temp;
  EXPECT_FALSE(FileReplacer::replace(FileLocation::fromPosixPath(folder, true), "tempfile", "x", 1));
  FileLocation resource{"resource", "", "data.settings", false};
  EXPECT_FALSE(FileReplacer::replace(resource, "tempfile", "x", 1));
  EXPECT_FALSE(FileReplacer::replace(location, "tempfile", nullptr, 3));
  FileLocation missingFolder = FileLocation::fromPosixPath(folder + "/none/data.settings", false);
  EXPECT_FALSE(FileReplacer::replace(missingFolder, "tempfile", "x", 1));
  EXPECT_EQ(readAll(target), "fourth");
  fs::remove_all(folder);
}

// Two writers replacing different files of one folder at the same moment:
// neither document may land in the other's file, and no temporary file may
// be left behind.
TEST(FileReplacer, AReplacedFileKeepsItsPermissions) {
  std::string folder = FileTestFolder::path() + "/replacer-mode";
  fs::create_directories(folder);
  std::string target = folder + "/private.settings";
  writeAll(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(FileReplacer::replace(FileLocation::fromPosixPath(target, false), "tempfile", "new", 3));
  EXPECT_EQ(readAll(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileReplacer, WritersOfOneFolderNeverSwapDocuments) {
  const std::string folder = FileTestFolder::path() + "/concurrent";
  fs::create_directories(folder);
  constexpr int kRounds = 60;
  std::atomic<int> mixed{0}, failed{0};
  auto writer = [&](char letter) {
    const std::string target = folder + "/" + letter + ".settings";
    const FileLocation location = FileLocation::fromPosixPath(target, false);
    for (int round = 0; round < kRounds; ++round) {
      // A document of some size, so that writing it takes a moment.
      const std::string document = std::string(1, letter) + std::to_string(round) + std::string(8192, letter);
      if (!FileReplacer::replace(location, "tempfile", document.data(), document.size())) ++failed;
      if (readAll(target) != document) ++mixed;
    }
  };
  std::thread a(writer, 'A');
  std::thread b(writer, 'B');
  a.join();
  b.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(failed.load(), 0);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().rfind("tempfile", 0), std::string::npos) << entry.path();
  fs::remove_all(folder);
}
