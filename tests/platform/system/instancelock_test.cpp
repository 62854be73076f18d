/*
 * Checks that an instance lock admits one holder per name, where its file lies and which files it
 * refuses to open. RuntimeFolder redirects XDG_RUNTIME_DIR for the length of a test, so the lock
 * files land in the test folder. Two InstanceLock objects in one process play the part of two
 * programs.
 */
#include "platform/system/files/instancelock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/filetestfolder.h"

namespace {

// Points XDG_RUNTIME_DIR at a fresh folder (or unsets it) for one test.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const char* name) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the setenv or unsetenv call below may invalidate the pointer from
    // getenv.
    if (old) saved_ = old;
    if (name) {
      path = FileTestFolder::path() + "/" + name;
      std::filesystem::create_directories(path);
      setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  ~RuntimeFolder() { setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1); }
  std::string path;

 private:
  std::string saved_;
};

}  // namespace

TEST(InstanceLock, OneHolderAtATime) {
  RuntimeFolder folder("runtime-one");
  InstanceLock first, second;
  ASSERT_EQ(first.acquire("speakerapp"), InstanceLock::kAcquired);
  EXPECT_EQ(first.getPath(), folder.path + "/speakerapp.lock");
  EXPECT_EQ(first.acquire("speakerapp"), InstanceLock::kAcquired);  // held already
  // flock locks belong to the open file: a second opening is another holder,
  // as another process would be.
  EXPECT_EQ(second.acquire("speakerapp"), InstanceLock::kHeldElsewhere);
  EXPECT_FALSE(second.isHeld());
  // The holder's process id can be read by name alone, without owning the lock.
  EXPECT_EQ(InstanceLock::readHolder("speakerapp"), ::getpid());
  struct stat info;
  ASSERT_EQ(::stat(first.getPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  first.unlock();
  // Once unlocked, the holder reads as 0, and the other object can take the name.
  EXPECT_EQ(InstanceLock::readHolder("speakerapp"), 0);
  EXPECT_EQ(second.acquire("speakerapp"), InstanceLock::kAcquired);
  // Space and slash each become an underscore while dots stay, so the name can't lead out of the
  // folder.
  EXPECT_EQ(first.acquire("other app/../x"), InstanceLock::kAcquired);  // another name
  EXPECT_EQ(first.getPath(), folder.path + "/other_app_.._x.lock");
  EXPECT_EQ(first.acquire(""), InstanceLock::kAcquired);
  EXPECT_EQ(first.getPath(), folder.path + "/instance.lock");
}

TEST(InstanceLock, NeverFollowsALinkNorOpensAnythingButAPlainFile) {
  RuntimeFolder folder("runtime-links");
  std::string target = folder.path + "/target";
  // The target doesn't exist, so an open that followed the link with create would make it. The
  // exists check below would show that.
  ASSERT_EQ(::symlink(target.c_str(), (folder.path + "/linked.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder.path + "/fifo.lock").c_str(), 0600), 0);
  std::filesystem::create_directories(folder.path + "/dir.lock");
  InstanceLock lock;
  EXPECT_EQ(lock.acquire("linked"), InstanceLock::kFailed);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(lock.acquire("fifo"), InstanceLock::kFailed);
  EXPECT_EQ(lock.acquire("dir"), InstanceLock::kFailed);
  EXPECT_FALSE(lock.isHeld());
}

TEST(InstanceLock, WithoutARuntimeFolderTheSettingsFolderServes) {
  RuntimeFolder none(nullptr);
  InstanceLock lock;
  ASSERT_EQ(lock.acquire("speakerapp"), InstanceLock::kAcquired);
  EXPECT_EQ(lock.getPath(), std::string(std::getenv("XDG_CONFIG_HOME")) + "/speakerapp.lock");
  // This guard is destroyed before the first one, so the first has the last word and puts back the
  // value from before the test.
  RuntimeFolder relative("runtime-rel");
  setenv("XDG_RUNTIME_DIR", "relative/folder", 1);  // not absolute: ignored
  std::string path;
  // Works out the path only and takes no lock.
  ASSERT_TRUE(InstanceLock::lockPath("x", path));
  EXPECT_EQ(path, std::string(std::getenv("XDG_CONFIG_HOME")) + "/x.lock");
}
