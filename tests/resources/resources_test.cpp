// The compiled-in resources, read through the system library's file system
// once the resources library has installed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/files/filelibrary.h"
#include "platform/system/files/resourcetable.h"
#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

// Clears whatever an earlier run left under the test folder, so a file found there afterwards was
// written by this run. The returned path has no trailing slash.
std::string freshFolder(const char* name) {
  std::string p = FileTestFolder::path() + "/" + name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

FileLocation at(const std::string& posix, bool folder = false) { return FileLocation::fromPosixPath(posix, folder); }

// Reads until read() returns 0 or less, so an error ends the loop just as the end of the data
// does. The stream stays the caller's to release.
std::string readAll(IStream* s) {
  std::string out;
  char buffer[7];  // small on purpose: several reads
  int32_t n;
  while ((n = s->read(buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

// Folders get a trailing slash, which tells "images/" from a file called "images". A null iterator
// gives the single entry "<null>", so it cannot pass for an empty folder.
std::vector<std::string> list(const FileLocation& folder, int32_t mode) {
  std::vector<std::string> names;
  IFileIterator* it = GetFileSystem()->newIterator(folder, mode);
  if (!it) return {"<null>"};
  std::string name;
  bool isFolder = false;
  while (it->next(name, isFolder)) names.push_back(name + (isFolder ? "/" : ""));
  it->release();
  return names;
}

}  // namespace

TEST(FileSystem, ResourcesAreCompiledInAndReadOnly) {
  ASSERT_GT(ResourceTable::count(), 0);
  const EmbeddedResource* theme = ResourceTable::find("default.theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->data[theme->size], 0);  // NUL after the bytes

  FileLocation r;
  r.protocol = "resource";
  r.path = "default.theme";
  IFileSystem* files = GetFileSystem();
  EXPECT_TRUE(files->fileExists(r));
  IStream* s = files->openStream(r, kOpenRead);
  ASSERT_NE(s, nullptr);
  std::string content = readAll(s);
  // The size leaves out the NUL checked above, so the stream must end before it.
  EXPECT_EQ(content.size(), theme->size);
  EXPECT_NE(content.find("\"styles\""), std::string::npos);
  EXPECT_EQ(s->write("x", 1), -1);
  s->release();
  EXPECT_EQ(files->openStream(r, kOpenWrite), nullptr);
  EXPECT_FALSE(files->removeFile(r, 0));

  FileLocation images = r;
  images.path = "images";
  images.folder = true;
  EXPECT_TRUE(files->fileExists(images));
  // The whole vector is compared: another file in this folder, or another order of iteration,
  // fails here. The top level below is only searched for two entries.
  EXPECT_EQ(list(images, kIterateAll),
            (std::vector<std::string>{"appicon.png", "optioneditor.png", "optionscheme.png"}));
  FileLocation top = images;
  top.path = "";
  std::vector<std::string> names = list(top, kIterateAll);
  EXPECT_NE(std::find(names.begin(), names.end(), "images/"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "default.theme"), names.end());

  FileLocation missing = r;
  missing.path = "Default.theme";  // names are case-sensitive
  EXPECT_FALSE(files->fileExists(missing));
  // Only the host differs from r, which was found above, so the host alone makes this lookup fail.
  FileLocation otherModule = r;
  otherModule.host = "plugin";
  EXPECT_FALSE(files->fileExists(otherModule));

  // A resource can be copied out to a file.
  std::string dir = freshFolder("resources");
  // The destination comes first, the source second.
  EXPECT_TRUE(files->copyFile(at(dir + "/t.theme"), r, 0, nullptr));
  EXPECT_EQ(fs::file_size(dir + "/t.theme"), theme->size);
}
