// Replacing a file whole: what lands on disk, and what a planted link or a
// bad argument cannot make it do.
#include "platform/system/files/filereplacer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// The names in folder of temporary files the replacer made, sorted.
std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(FileReplacer::kTemporaryTag) != std::string::npos) names.push_back(name);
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

  ASSERT_TRUE(FileReplacer::replace(location, "first", 5));  // a new file
  EXPECT_EQ(readAll(target), "first");
  ASSERT_TRUE(FileReplacer::replace(location, "second text", 11));
  EXPECT_EQ(readAll(target), "second text");
  ASSERT_TRUE(FileReplacer::replace(location, nullptr, 0));  // empty contents
  EXPECT_EQ(readAll(target), "");
  EXPECT_TRUE(temporaries(folder).empty());

  // Refused arguments change nothing.
  EXPECT_FALSE(FileReplacer::replace(FileLocation::fromPosixPath(folder, true), "x", 1));
  FileLocation resource{"resource", "", "data.settings", false};
  EXPECT_FALSE(FileReplacer::replace(resource, "x", 1));
  EXPECT_FALSE(FileReplacer::replace(location, nullptr, 3));
  FileLocation missingFolder = FileLocation::fromPosixPath(folder + "/none/data.settings", false);
  EXPECT_FALSE(FileReplacer::replace(missingFolder, "x", 1));
  EXPECT_EQ(readAll(target), "");
  fs::remove_all(folder);
}

// The folder is shared (the configuration folder, a user's folder): the sweep
// takes the stale temporaries of this target and nothing else, however old
// and whatever their name looks like.
TEST(FileReplacer, TheSweepRemovesOnlyStaleTemporariesOfItsOwnTarget) {
  const std::string folder = FileTestFolder::path() + "/shared";
  fs::create_directories(folder);
  const FileLocation location = FileLocation::fromPosixPath(folder + "/data.settings", false);
  const std::string mine = ".data.settings.dovrin-control-tmp-";
  const std::vector<std::string> others{
      "tempfile",  // another program's, or a user's
      "tempfile.Ab12Cd",
      ".data.settings.backup",
      ".data.settings.dovrin-control-tmp-toolong1",
      ".data.settings.dovrin-control-tmp-Ab1",
      ".other.settings.dovrin-control-tmp-Ab12Cd",  // another target's
      mine + "Zz99Yy",                              // fresh: another writer's at work
  };
  for (const std::string& name : others) writeAll(folder + "/" + name, "not the sweep's");
  for (const std::string& name : others)
    if (name != mine + "Zz99Yy") makeOld(folder + "/" + name);
  writeAll(folder + "/" + mine + "Ab12Cd", "left over");
  makeOld(folder + "/" + mine + "Ab12Cd");

  ASSERT_TRUE(FileReplacer::replace(location, "new", 3));
  EXPECT_FALSE(fs::exists(folder + "/" + mine + "Ab12Cd"));
  for (const std::string& name : others) EXPECT_EQ(readAll(folder + "/" + name), "not the sweep's") << name;
  EXPECT_TRUE(FileReplacer::isTemporaryOf((mine + "Ab12Cd").c_str(), "data.settings"));
  EXPECT_FALSE(FileReplacer::isTemporaryOf("tempfile.Ab12Cd", "data.settings"));
  fs::remove_all(folder);
}

// A file the user keeps elsewhere and links to stays where it is: the write
// goes through the link (and a link to a link) into the linked file's own
// folder, and the link stays a link.
TEST(FileReplacer, WritesThroughASymbolicLinkIntoTheLinkedFile) {
  const std::string folder = FileTestFolder::path() + "/linked";
  fs::create_directories(folder + "/real");
  fs::create_directories(folder + "/config");
  const std::string real = folder + "/real/data.settings";
  writeAll(real, "old");
  fs::create_symlink("../real/data.settings", folder + "/config/relative.settings");
  fs::create_symlink(folder + "/config/relative.settings", folder + "/config/data.settings");

  ASSERT_TRUE(FileReplacer::replace(FileLocation::fromPosixPath(folder + "/config/data.settings", false), "new", 3));
  EXPECT_TRUE(fs::is_symlink(folder + "/config/data.settings"));
  EXPECT_TRUE(fs::is_symlink(folder + "/config/relative.settings"));
  EXPECT_EQ(readAll(real), "new");
  EXPECT_TRUE(temporaries(folder + "/config").empty());
  EXPECT_TRUE(temporaries(folder + "/real").empty());

  // A link whose file is not there yet makes that file; a loop of links is
  // refused.
  fs::create_symlink("../real/new.settings", folder + "/config/new.settings");
  ASSERT_TRUE(FileReplacer::replace(FileLocation::fromPosixPath(folder + "/config/new.settings", false), "made", 4));
  EXPECT_EQ(readAll(folder + "/real/new.settings"), "made");
  fs::create_symlink("loop.settings", folder + "/config/loop.settings");
  EXPECT_FALSE(FileReplacer::replace(FileLocation::fromPosixPath(folder + "/config/loop.settings", false), "x", 1));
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
  ASSERT_TRUE(FileReplacer::replace(FileLocation::fromPosixPath(target, false), "new", 3));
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
      if (!FileReplacer::replace(location, document.data(), document.size())) ++failed;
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
    EXPECT_EQ(entry.path().filename().string().find(FileReplacer::kTemporaryTag), std::string::npos) << entry.path();
  fs::remove_all(folder);
}

// Piece by piece, as a retrieve writes what arrives: the target keeps its
// old contents until the commit, takes exactly the bytes written then, and
// a replacement that is abandoned, destroyed or fails a write leaves it as
// it was with no temporary file.
TEST(FileReplacer, APiecewiseReplacementChangesTheTargetOnlyAtItsCommit) {
  std::string folder = FileTestFolder::path() + "/piecewise";
  fs::create_directories(folder);
  const std::string target = folder + "/back.bin";
  const FileLocation location = FileLocation::fromPosixPath(target, false);
  writeAll(target, "old");

  std::string expected;
  {
    FileReplacer replacement;
    ASSERT_TRUE(replacement.begin(location));
    for (int i = 0; i < 300; ++i) {  // small pieces and ones larger than a gathered block
      const std::string piece(i % 3 ? 4096 : 300000, char('a' + i % 26));
      ASSERT_TRUE(replacement.write(piece.data(), piece.size()));
      expected += piece;
    }
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(temporaries(folder).size(), 1u);
    ASSERT_TRUE(replacement.commit());
    EXPECT_FALSE(replacement.isActive());
    EXPECT_FALSE(replacement.write("x", 1));  // over
  }
  EXPECT_TRUE(readAll(target) == expected);
  EXPECT_TRUE(temporaries(folder).empty());

  {
    FileReplacer abandoned;
    ASSERT_TRUE(abandoned.begin(location));
    ASSERT_TRUE(abandoned.write("partial", 7));
    abandoned.abandon();
    EXPECT_FALSE(abandoned.commit());
    FileReplacer dropped;
    ASSERT_TRUE(dropped.begin(location));
    ASSERT_TRUE(dropped.write("partial", 7));
  }  // destroyed without a commit
  EXPECT_TRUE(readAll(target) == expected);
  EXPECT_TRUE(temporaries(folder).empty());

  static int writes = 0;
  FileReplacer::Operations failing = FileReplacer::getOperations();
  failing.write = [](int fd, const void* data, size_t size) -> ssize_t {
    if (++writes > 2) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  };
  FileReplacer::setOperations(&failing);
  FileReplacer full;
  ASSERT_TRUE(full.begin(location));
  bool failed = false;
  for (int i = 0; i < 10 && !failed; ++i) failed = !full.write(std::string(300000, 'z').data(), 300000);
  FileReplacer::setOperations(nullptr);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(full.commit());
  EXPECT_TRUE(readAll(target) == expected);
  EXPECT_TRUE(temporaries(folder).empty());
}

// What killed saves left behind goes at start, folder by folder and in the
// folders below: only regular files of the replacer's own name form, and
// only when they are old enough not to be another instance's save at work.
TEST(FileReplacer, TheLeftoverSweepTakesOnlyAgedTemporariesOfItsOwnForm) {
  const std::string folder = FileTestFolder::path() + "/leftovers";
  fs::remove_all(folder);
  fs::create_directories(folder + "/spk/deeper");
  constexpr int kAge = 3600;
  const auto aged = [&](const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(kAge + 60));
  };
  const std::vector<std::string> swept{
      ".Hall_{A}.venue.dovrin-control-tmp-Ab12Cd",  // a venue renamed or deleted since
      ".x.dovrin-control-tmp-000000",
      "spk/.Warm.json.dovrin-control-tmp-zZ9yY8",
      "spk/deeper/.a.b.dovrin-control-tmp-QWERTY",
  };
  const std::vector<std::string> kept{
      "Hall_{A}.venue",
      ".Hall_{A}.venue.dovrin-control-tmp-Ab12C",    // one letter short
      ".Hall_{A}.venue.dovrin-control-tmp-Ab12Cd7",  // one too many
      ".Hall_{A}.venue.dovrin-control-tmp-Ab12C!",   // not a letter or digit
      "Hall_{A}.venue.dovrin-control-tmp-Ab12Cd",    // not hidden
      "..dovrin-control-tmp-Ab12Cd",                 // no target
      ".Hall_{A}.venue.other-program-tmp-Ab12Cd",    // another program's
      ".Hall_{A}.venue.dovrin-control-tmp-Ab12Cd~",  // a copy of one
  };
  for (const std::string& name : swept) writeAll(folder + "/" + name, "left over");
  for (const std::string& name : kept) writeAll(folder + "/" + name, "not the sweep's");
  for (const std::string& name : swept) aged(folder + "/" + name);
  for (const std::string& name : kept) aged(folder + "/" + name);
  // Young: a save of another instance may be writing it right now.
  const std::string young = folder + "/.Young.venue.dovrin-control-tmp-Yo0ng1";
  writeAll(young, "at work");
  aged(young);
  fs::last_write_time(young, fs::file_time_type::clock::now() - std::chrono::seconds(kAge - 60));
  // Of the form but no regular file: a link (never followed) and a folder.
  const std::string target = folder + "/kept-target";
  writeAll(target, "linked");
  fs::create_symlink(target, folder + "/.Link.venue.dovrin-control-tmp-L1nk00");
  fs::create_directory(folder + "/.Dir.venue.dovrin-control-tmp-D1r000");

  EXPECT_EQ(FileReplacer::sweepLeftovers(folder, kAge), static_cast<int>(swept.size()));
  for (const std::string& name : swept) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(readAll(folder + "/" + name), "not the sweep's") << name;
  EXPECT_EQ(readAll(young), "at work");
  EXPECT_TRUE(fs::is_symlink(folder + "/.Link.venue.dovrin-control-tmp-L1nk00"));
  EXPECT_EQ(readAll(target), "linked");
  EXPECT_TRUE(fs::is_directory(folder + "/.Dir.venue.dovrin-control-tmp-D1r000"));
  fs::remove_all(folder);
}

// A target's name leaves room for its temporary file's name: the longest
// one allowed is written, a longer one fails cleanly before anything is made.
TEST(FileReplacer, TheLongestTargetNameStillHasRoomForItsTemporary) {
  const std::string folder = FileTestFolder::path() + "/long-names";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string longest(FileReplacer::kMaxTargetNameBytes, 'n');
  ASSERT_TRUE(FileReplacer::replace(FileLocation::fromPosixPath(folder + "/" + longest, false), "data", 4));
  EXPECT_EQ(readAll(folder + "/" + longest), "data");
  EXPECT_FALSE(FileReplacer::replace(FileLocation::fromPosixPath(folder + "/" + longest + "n", false), "data", 4));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder);
}
