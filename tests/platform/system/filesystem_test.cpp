/*
 * Exercises the file system, resource table, folder codes, name helpers and file type registry,
 * mostly against real files on disk. Tests that need files start from an empty subfolder made by
 * freshFolder, turn POSIX paths into locations with at, and check results through the interface as
 * well as by asking std::filesystem directly. Entries that are passed over show up only in the
 * log, so those tests clear the logger's recent events first and then search them with logged. The
 * resource table, the XDG variables and the executable path are process-wide, so the tests that
 * change them set them back before they end.
 */
#include "platform/system/files/filesystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/files/executableloader.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/resourcetable.h"
#include "platform/system/kernel/logger.h"
#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder below the test folder for one test.
std::string freshFolder(const char* name) {
  // Removing before creating matters: leftovers of an earlier run would make mkfifo and the link
  // calls fail because the names exist, and would add entries to the listings.
  std::string p = FileTestFolder::path() + "/" + name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The folder flag is part of the location and is not worked out from the disk, so callers must
// pass true when they mean a folder. Several tests depend on a call refusing a location of the
// wrong kind.
FileLocation at(const std::string& posix, bool folder = false) { return FileLocation::fromPosixPath(posix, folder); }

// The temporary stream is destroyed at the end of the statement, so the content is written and the
// file closed before the next line runs. Existing content is replaced.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Reads from the stream's present position and does not rewind, so callers seek first. With seven
// bytes a read, "hello world!" arrives as 7 and then 5 bytes. A negative result ends the loop just
// as the end of the file does.
std::string readAll(IStream* s) {
  std::string out;
  char buffer[7];  // small on purpose: several reads
  int32_t n;
  while ((n = s->read(buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

// Folders get a trailing slash, so one list of strings shows both name and kind. A missing
// iterator gives the single entry "<null>", which keeps a folder that can't be listed apart from
// an empty one. Names stay in the order the iterator gives them, so the expected lists also check
// the sorting.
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

// Looks for the text anywhere in a recent message, so older events match too. Call clearRecent
// before the action under test, or a message from an earlier step can satisfy the check.
bool logged(const std::string& text) {
  for (const LogEvent& e : Logger::instance().recentEvents())
    if (std::string(e.message.begin(), e.message.end()).find(text) != std::string::npos) return true;
  return false;
}

// A folder holding an entry of every kind under a file's name: a FIFO, a
// link to a device, a dangling link, a file and a link to it, a folder and a
// link to it.
std::string folderOfKinds() {
  std::string dir = freshFolder("kinds");
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be used
  // in a function that returns a string.
  EXPECT_EQ(::mkfifo((dir + "/pipe.venue").c_str(), 0600), 0);
  // A link stands in for a device node, since making a real node needs privileges.
  fs::create_symlink("/dev/null", dir + "/device.venue");
  // The target is never created, so the entry itself exists but following it fails.
  fs::create_symlink(dir + "/missing", dir + "/dangling.venue");
  writeFile(dir + "/data.venue", "kept");
  fs::create_symlink(dir + "/data.venue", dir + "/link.venue");
  fs::create_directory(dir + "/sub");
  fs::create_symlink(dir + "/sub", dir + "/sublink");
  return dir;
}

// openStream on a thread of its own, with a deadline: an open still waiting
// then is released (the other end of the FIFO is opened) and counts as a hang.
IStream* openWithDeadline(const FileLocation& location, int32_t mode, const std::string& fifo, bool& hung) {
  // The promise carries the stream out of the thread, and the future lets this thread wait with a
  // time limit, which a plain join can't do.
  std::promise<IStream*> opened;
  std::future<IStream*> result = opened.get_future();
  // The lambda uses the locals by reference, so both branches below must join before returning.
  // Destroying a thread that is still joinable would also end the program.
  std::thread opener([&] { opened.set_value(GetFileSystem()->openStream(location, mode)); });
  hung = result.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
  if (hung) {
    // On Linux, opening a FIFO for reading and writing supplies both ends at once, so it frees an
    // opener that waits for either a reader or a writer. O_NONBLOCK keeps this call from waiting
    // itself. The descriptor is closed only after the join, so the other end stays present until
    // the opener is through.
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    opener.join();
    if (other >= 0) ::close(other);
  } else {
    opener.join();
  }
  // The result is handed over even after a hang, so the caller can still release a stream that
  // opened late.
  return result.get();
}

}  // namespace

// A FIFO, device or socket under a file's name never holds the caller and is
// never read or written: only regular files (and links to them) open, in
// every mode, and what is passed over is said.
TEST(FileSystem, AnOpenNeverWaitsAndTakesRegularFilesOnly) {
  const std::string dir = folderOfKinds();
  // The flag tells whether a stream is expected. It is the same for a given name in all three
  // modes.
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {{"pipe.venue", false}, {"device.venue", false}, {"data.venue", true}, {"link.venue", true}};
  // The modes are reading, reading and writing with create, and writing alone. On a FIFO a plain
  // open for reading waits for a writer and one for writing waits for a reader, so both directions
  // need a try. The int32_t braces give the list the single element type that the loop needs.
  for (int32_t mode : {int32_t{kOpenRead}, int32_t{kOpenRead | kOpenWrite | kOpenCreate}, int32_t{kOpenWrite}}) {
    for (const Case& c : cases) {
      // Cleared for each case, because the same path is skipped once per mode and an earlier
      // message would hide a missing one.
      Logger::instance().clearRecent();
      const std::string path = dir + "/" + c.name;
      bool hung = false;
      IStream* stream = openWithDeadline(at(path), mode, dir + "/pipe.venue", hung);
      EXPECT_FALSE(hung) << c.name << " mode " << mode;
      EXPECT_EQ(stream != nullptr, c.opens) << c.name << " mode " << mode;
      if (stream) stream->release();
      if (!c.opens) {
        EXPECT_TRUE(logged("Skipped \"" + path + "\": not a regular file")) << c.name << " mode " << mode;
      }
    }
    writeFile(dir + "/data.venue", "kept");  // a write emptied it
  }
  // The writing and creating modes must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(dir + "/pipe.venue"));
}

// What a listing calls a file is what the entry leads to: a FIFO, a device
// or a dangling link is no file, and said when files are asked for.
TEST(FileSystem, AListingTakesTheKindOfWhatAnEntryLeadsTo) {
  const std::string dir = folderOfKinds();
  Logger::instance().clearRecent();
  // A link to a file is listed under its own name, not under that of its target.
  EXPECT_EQ(list(at(dir, true), kIterateFiles), (std::vector<std::string>{"data.venue", "link.venue"}));
  for (const char* name : {"pipe.venue", "device.venue", "dangling.venue"})
    EXPECT_TRUE(logged("Skipped \"" + dir + "/" + name + "\": not a regular file")) << name;
  // Asking for everything still leaves out the FIFO, the device link and the dangling link,
  // because they lead to neither a file nor a folder.
  EXPECT_EQ(list(at(dir, true), kIterateAll),
            (std::vector<std::string>{"data.venue", "link.venue", "sub/", "sublink/"}));
  // The earlier listings logged skipped entries, so the log is emptied before checking that a
  // listing of folders alone passes over the rest silently.
  Logger::instance().clearRecent();
  EXPECT_EQ(list(at(dir, true), kIterateFolders), (std::vector<std::string>{"sub/", "sublink/"}));
  EXPECT_TRUE(Logger::instance().recentEvents().empty());
}

TEST(FileSystem, StreamsWriteReadAndSeek) {
  std::string dir = freshFolder("streams");
  IFileSystem* files = GetFileSystem();
  // The name holds two-byte UTF-8 characters, so the path must get through the conversion to a
  // location and back unchanged.
  FileLocation file = at(dir + "/d\xc3\xa9j\xc3\xa0.bin");
  IStream* out = files->openStream(file, kOpenWrite);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->write("hello world", 11), 11);
  // A negative size is refused and writes nothing. The end found at 11 further down confirms it.
  EXPECT_EQ(out->write("x", -1), -1);
  out->release();
  EXPECT_TRUE(files->fileExists(file));

  IStream* in = files->openStream(file, kOpenRead);
  ASSERT_NE(in, nullptr);
  // The second argument is the origin: 0 is the start, 1 the current position and 2 the end. The
  // result is the new position, here 11 - 5 = 6, which leaves "world" to read.
  EXPECT_EQ(in->seek(-5, 2), 6);
  EXPECT_EQ(readAll(in), "world");
  // Targets outside the file are clamped to its ends: 100 becomes 11, then 11 - 100 = -89 becomes
  // 0. The largest offset is then added to position 0 and ends at 11 again.
  EXPECT_EQ(in->seek(100, 0), 11);
  EXPECT_EQ(in->seek(-100, 1), 0);
  EXPECT_EQ(in->seek(INT64_MAX, 1), 11);
  EXPECT_EQ(in->write("no", 2), -1);  // opened for reading
  in->release();

  // Write mode empties; read-write with create keeps the bytes.
  IStream* rw = files->openStream(file, kOpenRead | kOpenWrite | kOpenCreate);
  ASSERT_NE(rw, nullptr);
  // Going to the end first makes the write append, giving 12 bytes. The seek back to 0 is needed
  // because reading and writing share one position.
  rw->seek(0, 2);
  rw->write("!", 1);
  rw->seek(0, 0);
  EXPECT_EQ(readAll(rw), "hello world!");
  rw->release();

  EXPECT_EQ(files->openStream(at(dir + "/missing"), kOpenRead), nullptr);
  EXPECT_EQ(files->openStream(at(dir, true), kOpenRead), nullptr);  // a folder is no file
  // Write mode creates a missing file but not the folder it should lie in.
  EXPECT_EQ(files->openStream(at(dir + "/nofolder/x"), kOpenWrite), nullptr);
  FileLocation remote = file;
  // The path still names an existing file, so the host alone makes this open fail.
  remote.host = "server";
  EXPECT_EQ(files->openStream(remote, kOpenRead), nullptr);
}

TEST(FileSystem, RemoveRenameMoveCopy) {
  std::string dir = freshFolder("ops");
  IFileSystem* files = GetFileSystem();
  writeFile(dir + "/a.txt", "A");
  writeFile(dir + "/b.txt", "B");
  fs::create_directories(dir + "/sub/deeper");
  writeFile(dir + "/sub/deeper/c.txt", "C");

  // Rename within the folder only, never over an existing entry.
  EXPECT_FALSE(files->renameFile(at(dir + "/a.txt"), "b.txt", 0));
  // Each of these is either no usable name or leads out of the folder. The file must keep its
  // name, since the later rename to a2.txt starts from it.
  for (const char* bad : {"", ".", "..", "../escape.txt", "x/y"})
    EXPECT_FALSE(files->renameFile(at(dir + "/a.txt"), bad, 0)) << bad;
  EXPECT_FALSE(files->renameFile(at(dir + "/a.txt"), nullptr, 0));
  EXPECT_TRUE(files->renameFile(at(dir + "/a.txt"), "a2.txt", 0));
  EXPECT_TRUE(fs::exists(dir + "/a2.txt"));
  // The test's folder lies directly below the test folder, so "../escape.txt" would have ended up
  // here.
  EXPECT_FALSE(fs::exists(FileTestFolder::path() + "/escape.txt"));

  // Move refuses to replace unless asked.
  EXPECT_FALSE(files->moveFile(at(dir + "/b.txt"), at(dir + "/a2.txt"), 0, nullptr));
  EXPECT_TRUE(fs::exists(dir + "/a2.txt"));
  // The destination comes first and the source second. Afterwards b.txt holds "A" and a2.txt is
  // gone.
  EXPECT_TRUE(files->moveFile(at(dir + "/b.txt"), at(dir + "/a2.txt"), kTransferOverwrite, nullptr));
  EXPECT_FALSE(fs::exists(dir + "/a2.txt"));
  std::ifstream moved(dir + "/b.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "A");
  EXPECT_FALSE(files->moveFile(at(dir + "/x.txt"), at(dir + "/missing.txt"), 0, nullptr));

  // Copy a file and a whole folder.
  EXPECT_TRUE(files->copyFile(at(dir + "/copy.txt"), at(dir + "/b.txt"), 0, nullptr));
  // The first copy made copy.txt, so the same call without the overwrite flag now fails.
  EXPECT_FALSE(files->copyFile(at(dir + "/copy.txt"), at(dir + "/b.txt"), 0, nullptr));
  EXPECT_TRUE(files->copyFile(at(dir + "/sub2", true), at(dir + "/sub", true), 0, nullptr));
  EXPECT_TRUE(fs::exists(dir + "/sub2/deeper/c.txt"));
  EXPECT_TRUE(fs::exists(dir + "/sub/deeper/c.txt"));
  // A folder copied into itself would copy its own copy again and again.
  EXPECT_FALSE(files->copyFile(at(dir + "/sub/inner", true), at(dir + "/sub", true), 0, nullptr));
  // The target resolves to sub/x, which is still inside the source, and the source is spelled with
  // a trailing slash. Neither spelling may get past the check.
  EXPECT_FALSE(files->copyFile(at(dir + "/sub/deeper/../x", true), at(dir + "/sub/", true), 0, nullptr));
  // A refused copy must not leave a folder it had already begun.
  EXPECT_FALSE(fs::exists(dir + "/sub/inner"));
  EXPECT_FALSE(fs::exists(dir + "/sub/x"));
  // "sub-copy" begins with the text "sub" but is a sibling. Comparing the paths as bare text,
  // without regard to the separator, would refuse it wrongly.
  EXPECT_TRUE(files->copyFile(at(dir + "/sub-copy", true), at(dir + "/sub", true), 0, nullptr));

  // Remove: files with the file call, folders with the folder call; a folder
  // with contents only recursively.
  EXPECT_FALSE(files->removeFolder(at(dir + "/b.txt"), kRemoveRecursive));
  EXPECT_FALSE(files->removeFile(at(dir + "/sub", true), 0));
  EXPECT_TRUE(files->removeFile(at(dir + "/b.txt"), kRemoveAny));
  // The file went with the call above, so removing it again reports failure.
  EXPECT_FALSE(files->removeFile(at(dir + "/b.txt"), 0));
  // Without the recursive flag a filled folder is refused as a whole, and nothing inside it may be
  // lost.
  EXPECT_FALSE(files->removeFolder(at(dir + "/sub", true), 0));
  EXPECT_TRUE(fs::exists(dir + "/sub/deeper/c.txt"));
  EXPECT_TRUE(files->removeFolder(at(dir + "/sub", true), kRemoveRecursive | kRemoveAny));
  EXPECT_FALSE(fs::exists(dir + "/sub"));
}

TEST(FileSystem, RecursiveRemovalDoesNotFollowLinks) {
  std::string dir = freshFolder("links");
  std::string keep = freshFolder("links-target");
  writeFile(keep + "/precious.txt", "keep me");
  fs::create_directories(dir + "/inner");
  // The link sits one level down, so the removal meets it while descending and not as the folder
  // it was given.
  fs::create_directory_symlink(keep, dir + "/inner/link");
  EXPECT_TRUE(GetFileSystem()->removeFolder(at(dir, true), kRemoveRecursive));
  EXPECT_FALSE(fs::exists(dir));
  // The link went as an entry of its own, and the folder it points to keeps its content.
  EXPECT_TRUE(fs::exists(keep + "/precious.txt"));
}

TEST(FileSystem, CreateAndListFolders) {
  std::string dir = freshFolder("list");
  IFileSystem* files = GetFileSystem();
  // The missing parents x and x/y are created along with z.
  EXPECT_TRUE(files->createFolder(at(dir + "/x/y/z", true)));
  EXPECT_TRUE(files->createFolder(at(dir + "/x/y/z", true)));  // already there
  writeFile(dir + "/b.txt", "");
  writeFile(dir + "/a.txt", "");
  // b.txt was written before a.txt, so this order comes from sorting and not from creation.
  EXPECT_EQ(list(at(dir, true), kIterateAll), (std::vector<std::string>{"a.txt", "b.txt", "x/"}));
  EXPECT_EQ(list(at(dir, true), kIterateFiles), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(list(at(dir, true), kIterateFolders), (std::vector<std::string>{"x/"}));
  EXPECT_EQ(list(at(dir + "/missing", true), kIterateAll), (std::vector<std::string>{"<null>"}));
  // a.txt is a file, so no folder can be made below it.
  EXPECT_FALSE(files->createFolder(at(dir + "/a.txt/sub", true)));
}

TEST(FileSystem, ResourcesAreOnlyThoseInstalled) {
  // This program links no resources library: none until a table is installed.
  FileLocation r{"resource", "", "a/b.txt", false};
  FileLocation folder{"resource", "", "a", true};
  IFileSystem* files = GetFileSystem();
  EXPECT_EQ(ResourceTable::count(), 0);
  EXPECT_FALSE(files->fileExists(r));

  static const unsigned char kB[] = {'h', 'i', 0};
  // The size is 2 although the array has 3 bytes: the closing zero is not part of the content, and
  // reading gives "hi".
  static const EmbeddedResource kTable[] = {{"a/b.txt", kB, 2u}};
  ResourceTable::install(kTable, 1);
  EXPECT_TRUE(files->fileExists(r));
  // The table has no entry "a". The folder exists only because "a/b.txt" lies below it.
  EXPECT_TRUE(files->fileExists(folder));
  IStream* s = files->openStream(r, kOpenRead);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(readAll(s), "hi");
  s->release();

  // Installing with a count of 0 takes the entries away again, so later tests find no resources.
  ResourceTable::install(kTable, 0);
  EXPECT_FALSE(files->fileExists(r));
  EXPECT_EQ(ResourceTable::at(0), nullptr);
}

TEST(FileSystem, FolderCodesFollowTheEnvironment) {
  const std::string& root = FileTestFolder::path();
  struct Case {
    uint32_t code;
    std::string expected;
  } cases[] = {
      {SystemFolder::kDocuments, root + "/home/docs"},
      {SystemFolder::kSettings, root + "/home/config"},
      {SystemFolder::kApplicationSettings, root + "/home/config"},
      {SystemFolder::kAlternateApplicationSettings, root + "/home/config"},
      {SystemFolder::kContent, root + "/home/data"},
  };
  // The three settings codes share one folder, so only the first of them can find it missing.
  for (const Case& c : cases) {
    FileLocation l;
    ASSERT_TRUE(GetSystem()->getLocation(c.code, l)) << c.code;
    std::string posix;
    ASSERT_TRUE(l.toPosixPath(posix));
    EXPECT_EQ(posix, c.expected);
    EXPECT_TRUE(l.folder);
    EXPECT_TRUE(fs::is_directory(posix));  // created on first use
  }

  // Without the XDG variables: below HOME. Relative values are ignored.
  std::string docs = getenv("XDG_DOCUMENTS_DIR");
  // The values are copied into strings, because the pointers getenv returns may no longer hold
  // once the environment is changed below.
  std::string config = getenv("XDG_CONFIG_HOME");
  std::string data = getenv("XDG_DATA_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  unsetenv("XDG_DATA_HOME");
  FileLocation l;
  std::string posix;
  ASSERT_TRUE(GetSystem()->getLocation(SystemFolder::kDocuments, l));
  l.toPosixPath(posix);
  EXPECT_EQ(posix, root + "/home/Documents");
  ASSERT_TRUE(GetSystem()->getLocation(SystemFolder::kSettings, l));
  l.toPosixPath(posix);
  EXPECT_EQ(posix, root + "/home/.config");
  ASSERT_TRUE(GetSystem()->getLocation(SystemFolder::kContent, l));
  l.toPosixPath(posix);
  EXPECT_EQ(posix, root + "/home/.local/share");
  // The environment belongs to the whole process, so the saved values go back before the test
  // ends.
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);

  // An unknown code is reported as a failure and does not fall back to some default folder.
  EXPECT_FALSE(GetSystem()->getLocation(fourCharCode("Nope"), l));
}

TEST(FileSystem, ExecutableFoldersAndOverride) {
  FileLocation exe;
  // A null module stands for the running program, here the test binary.
  ASSERT_TRUE(GetExecutableLoader()->getExecutableLocation(nullptr, exe));
  EXPECT_NE(exe.path.find("test_platform_system"), std::string::npos);

  std::string dir = freshFolder("program");
  // No such program exists. The lookups need only the folder part of this path, dir/bin.
  ExecutableLoader::instance().setExecutablePath(dir + "/bin/dovrin-control");
  FileLocation l;
  std::string posix;
  ASSERT_TRUE(GetSystem()->getLocation(SystemFolder::kSupport, l));
  l.toPosixPath(posix);
  EXPECT_EQ(posix, dir + "/bin");
  ASSERT_TRUE(GetSystem()->getLocation(SystemFolder::kPlugIns, l));
  l.toPosixPath(posix);
  EXPECT_EQ(posix, dir + "/bin/Plugins");
  // freshFolder made only the outer folder, so asking for the plug-ins folder created it.
  EXPECT_TRUE(fs::is_directory(posix));
  // The loader is one shared instance, so the made-up path must not outlive this test.
  ExecutableLoader::instance().setExecutablePath("");
  EXPECT_STREQ(GetModuleIdentifier(nullptr), "");
}

TEST(FileUtilities, UniqueNames) {
  std::string dir = freshFolder("unique");
  IFileSystem* files = GetFileSystem();
  IFileUtilities* utilities = GetFileUtilities();
  FileLocation l = at(dir + "/Hall.venue");
  EXPECT_TRUE(utilities->makeUniqueName(*files, l, false));
  EXPECT_EQ(l.name(), "Hall.venue");  // free: unchanged
  // With true a number is added even though the plain name is free, and counting starts at 1.
  EXPECT_TRUE(utilities->makeUniqueName(*files, l, true));
  EXPECT_EQ(l.name(), "Hall (1).venue");

  writeFile(dir + "/Hall.venue", "");
  writeFile(dir + "/Hall (1).venue", "");
  // The previous call rewrote the location in place, so it is set again. The plain name and number
  // 1 are both taken now, which leaves 2.
  l = at(dir + "/Hall.venue");
  EXPECT_TRUE(utilities->makeUniqueName(*files, l, false));
  EXPECT_EQ(l.name(), "Hall (2).venue");

  fs::create_directories(dir + "/v1.2");
  // A dot in a folder's name starts no extension, so the number goes after the whole name and not
  // as "v1 (1).2".
  FileLocation folder = at(dir + "/v1.2", true);
  EXPECT_TRUE(utilities->makeUniqueName(*files, folder, false));
  EXPECT_EQ(folder.name(), "v1.2 (1)");
  writeFile(dir + "/.profile", "");
  // A leading dot starts no extension either, so the number follows the full name.
  FileLocation dotfile = at(dir + "/.profile");
  EXPECT_TRUE(utilities->makeUniqueName(*files, dotfile, false));
  EXPECT_EQ(dotfile.name(), ".profile (1)");
}

TEST(FileUtilities, LegalNames) {
  // Forbidden and control characters become one underscore each, so the length stays the same.
  // Spaces and dots at the ends are trimmed, and a name with nothing left becomes "_". UTF-8 bytes
  // pass unchanged.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"Main Hall", "Main Hall"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"  spaced. . ", "spaced"},
      {"tab\there\x01", "tab_here_"},
      {"..", "_"},
      {"", "_"},
      {"...", "_"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
  };
  for (const Case& c : cases) {
    std::string name = c.in;
    GetFileUtilities()->makeLegalName(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
  // Cut to 255 bytes without splitting the two-byte character at 254..255.
  std::string cut = std::string(254, 'x') + "\xc3\xa9" + "tail";
  // The text has 254 + 2 + 4 = 260 bytes. A cut at exactly 255 would keep the first byte of the
  // two-byte character alone, so the result stops at 254.
  GetFileUtilities()->makeLegalName(cut);
  EXPECT_EQ(cut, std::string(254, 'x'));
  EXPECT_TRUE(FileSystem::isPlainName(cut));
}

TEST(FileTypeRegistry, ByExtensionIgnoringCaseAndReplacing) {
  IFileTypeRegistry* types = GetFileTypeRegistry();
  FileTypeInfo preset{"Preset", "preset", "application/x-preset", 0, 0};
  EXPECT_EQ(types->registerFileType(preset), kResultOk);
  // A default-constructed type is refused with an error code and not stored.
  FileTypeInfo none;
  EXPECT_EQ(types->registerFileType(none), kInvalidArgument);
  FileTypeInfo out;
  EXPECT_TRUE(types->getFileTypeByExtension("PRESET", out));
  EXPECT_EQ(out.description, "Preset");
  preset.description = "Speaker preset";
  // The extension differs from the registered one only in case, so this replaces the entry instead
  // of adding a second one.
  preset.extension = "Preset";
  types->registerFileType(preset);
  EXPECT_TRUE(types->getFileTypeByExtension("preset", out));
  EXPECT_EQ(out.description, "Speaker preset");
  EXPECT_FALSE(types->getFileTypeByExtension("", out));
  EXPECT_FALSE(types->getFileTypeByExtension(nullptr, out));
  // Only the part after the last dot counts, so "a.b.PRESET" has the extension "PRESET". A folder,
  // or a name without a dot, has no type.
  EXPECT_TRUE(types->getFileTypeByLocation(at("/x/a.b.PRESET"), out));
  EXPECT_FALSE(types->getFileTypeByLocation(at("/x/a.preset", true), out));
  EXPECT_FALSE(types->getFileTypeByLocation(at("/x/preset"), out));
  // The types every registry knows by code.
  EXPECT_TRUE(types->getFileTypeByCode(kHtmlFileType, out));
  EXPECT_EQ(out.extension, "html");
  EXPECT_TRUE(types->getFileTypeByCode(kTextFileType, out));
  EXPECT_EQ(out.extension, "txt");
  EXPECT_FALSE(types->getFileTypeByCode(5, out));
  // A failed lookup leaves the output as it was, so it still holds the text type found just
  // before.
  EXPECT_EQ(out.extension, "txt");
}
