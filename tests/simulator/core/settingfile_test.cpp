/*
 * Exercises SettingFile against real files: choosing paths, saving and loading sections, setting
 * broken files aside, sweeping temporaries and alternating between twins. A test creates its
 * TempFolder before calling setup(), because the paths are derived from environment variables that
 * point into that folder. The sections are filled through the SettingFile itself, and a second
 * SettingFile usually reads them back, so the values must have come from disk. Background saves go
 * through the shared FileIOManager, and dispatchAll() waits for their completions before a test
 * looks at the results.
 */
#include "simulator/core/files/settingfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/files/fileiomanager.h"
#include "tempfolder.h"

using namespace Core::Portable;
using LoadResult = SettingFile::LoadResult;

namespace {

// Fills the "Speaker" section the way the simulator does.
void fillSpeaker(Attributes& sections, double gain) {
  Attributes* speaker = sections.getOrAdd("Speaker")->setAttributes();
  speaker->getOrAdd("gain")->setDouble(gain);
  // The quotes inside the name force the writer to escape them and the reader to undo it.
  EXPECT_TRUE(speaker->getOrAdd("name")->setString("Left \"top\""));
  speaker->getOrAdd("colour")->setInt64(0x112233);
  speaker->getOrAdd("output")->setAttributes()->getOrAdd("delay")->setDouble(3);
}

// Gives -1 when the section is missing, is not a group or has no gain. The gains used in these
// tests are positive, so -1 cannot pass for a saved value.
double speakerGain(const Attributes& sections) {
  Attribute* speaker = sections.lookup("Speaker");
  if (speaker == nullptr || speaker->getAttributes() == nullptr) return -1;
  Attribute* gain = speaker->getAttributes()->lookup("gain");
  return gain ? gain->getDouble() : -1;
}

void setModificationTime(const std::string& path, time_t seconds) {
  // The first entry is the access time and the second the modification time.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The events live in the test's vector, because the handler is handed to saveAsync() and not
// touched afterwards. The vector must outlive the pending request.
struct Recorder : FileIOCompletionHandler {
  explicit Recorder(std::vector<std::string>& events) : events(events) {}
  void saveCompleted(const char* path) override { events.push_back(std::string("saved ") + path); }
  void failed() override { events.push_back("failed"); }
  std::vector<std::string>& events;
};

bool dispatchAll() {
  FileIOManager& manager = FileIOManager::instance();
  // At most 500 rounds of 10 ms, about 5 seconds, so a save that never completes fails the test
  // instead of hanging it.
  for (int i = 0; i < 500 && manager.countPending() > 0; i++) {
    manager.dispatchCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return manager.countPending() == 0;
}

}  // namespace

TEST(SettingFile, PathsBelowTheSettingsFolder) {
  TempFolder folder;
  std::string base = folder.path + "/appdata/Korvalis/Vemla/";
  struct Case {
    int format;
    int options;
    const char* main;
    const char* alternate;
  };
  const Case cases[] = {
      {SettingFile::kJson, 0, "Vemla.settings", "Vemla_alt.settings"},
      {SettingFile::kBinaryJson, SettingFile::kCompressed | SettingFile::kAlternating, "Vemla.bsettings.zz",
       "Vemla_alt.bsettings.zz"},
      {SettingFile::kJson, SettingFile::kCompressed, "Vemla.settings.zz", "Vemla_alt.settings.zz"},
  };
  // The alternate path is filled in even where kAlternating is not set, as in the first and last
  // case.
  for (const Case& c : cases) {
    SettingFile file;
    EXPECT_TRUE(file.setup(c.format, c.options));
    EXPECT_EQ(std::string(file.getMainPath()), base + c.main);
    EXPECT_EQ(std::string(file.getAlternatePath()), base + c.alternate);
    EXPECT_EQ(std::string(file.getPath()), base + c.main);  // both twins missing: main is current
  }
  // Nothing has been saved yet, so setup() alone must have created the folders.
  struct stat info;
  EXPECT_EQ(stat(base.c_str(), &info), 0);  // the folders were made

  // Without APPDATA: $XDG_CONFIG_HOME, else $HOME/.config.
  unsetenv("APPDATA");
  SettingFile xdg;
  EXPECT_TRUE(xdg.setup(SettingFile::kJson, 0));
  EXPECT_EQ(std::string(xdg.getMainPath()), folder.path + "/home/config/Korvalis/Vemla/Vemla.settings");
  unsetenv("XDG_CONFIG_HOME");
  SettingFile home;
  EXPECT_TRUE(home.setup(SettingFile::kJson, 0));
  EXPECT_EQ(std::string(home.getMainPath()), folder.path + "/home/.config/Korvalis/Vemla/Vemla.settings");
  ASSERT_TRUE(home.save());
  EXPECT_EQ(stat(home.getMainPath(), &info), 0);

  // No folder at all: nothing is read or written (never "/Korvalis").
  unsetenv("HOME");
  SettingFile none;
  EXPECT_FALSE(none.setup(SettingFile::kJson, 0));
  // Without a folder the result is kUnreadable, not kMissing, so it cannot be mistaken for a first
  // start.
  EXPECT_EQ(none.load(), LoadResult::kUnreadable);
  EXPECT_FALSE(none.save());
  EXPECT_FALSE(none.saveAsync(nullptr));
}

TEST(SettingFile, OverlongPathIsCutAndNeverWritten) {
  TempFolder folder;
  std::string appData = folder.path + "/";
  // Pads the folder to exactly 250 characters. The temporary path has to be shorter than that,
  // since the subtraction is unsigned.
  appData += std::string(250 - appData.size(), 'a');
  setenv("APPDATA", appData.c_str(), 1);
  SettingFile file;
  EXPECT_FALSE(file.setup(SettingFile::kJson, 0));
  EXPECT_EQ(std::string(file.getMainPath()).size(), 255u);
  // Of the part after the folder only five characters fit, 250 + 5 = 255, so the path ends in
  // "/Korv".
  EXPECT_EQ(std::string(file.getMainPath()), (appData + "/Korvalis/Vemla/Vemla.settings").substr(0, 255));
  fillSpeaker(file, 1);
  EXPECT_FALSE(file.save());
  struct stat info;
  EXPECT_NE(stat(file.getMainPath(), &info), 0);  // no file of a cut name

  // One element more than the longest path, for the terminating zero. A separator is added unless
  // the path already ends in one: "" and "a" give "/a", while "x/" and "y" give "x/y".
  char path[SettingFile::kMaxPath + 1] = "";
  EXPECT_TRUE(appendPathComponent(path, "a"));
  EXPECT_EQ(std::string(path), "/a");
  EXPECT_TRUE(appendPathComponent(path, "b"));
  EXPECT_EQ(std::string(path), "/a/b");
  std::strcpy(path, "x/");
  EXPECT_TRUE(appendPathComponent(path, "y"));
  EXPECT_EQ(std::string(path), "x/y");
  // "x/y" plus a slash and 300 letters would be 304 characters. The call reports failure but still
  // leaves the first 255 in the buffer.
  EXPECT_FALSE(appendPathComponent(path, std::string(300, 'z').c_str()));
  EXPECT_EQ(std::strlen(path), 255u);
}

TEST(SettingFile, SavesAndLoadsTheSections) {
  TempFolder folder;
  // The combinations share one folder but not one file, since format and compression both change
  // the extension.
  for (int format : {SettingFile::kJson, SettingFile::kBinaryJson})
    for (int options : {0, int(SettingFile::kCompressed)}) {
      SCOPED_TRACE(format * 10 + options);
      SettingFile file;
      ASSERT_TRUE(file.setup(format, options));
      fillSpeaker(file, 0.25);
      ASSERT_TRUE(file.save());

      std::string bytes = TempFolder::read(file.getPath());
      if (options & SettingFile::kCompressed) {
        // A zlib stream with header that the system's zlib reads.
        std::vector<unsigned char> plain(1 << 16);
        // Holds the capacity, 65536, on entry and the unpacked length afterwards, which is why
        // bytes is cut to it below.
        uLongf size = plain.size();
        ASSERT_EQ(uncompress(plain.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()), Z_OK);
        bytes.assign(reinterpret_cast<char*>(plain.data()), size);
      }
      if (format == SettingFile::kJson) {
        // Laid out for people, and a whole double keeps its ".0".
        EXPECT_EQ(bytes.substr(0, 3), "{\r\n");
        // The value was set as 3. The search accepts two or more tabs before the key.
        EXPECT_NE(bytes.find("\t\t\"delay\": 3.0"), std::string::npos) << bytes;
      }

      SettingFile again;
      ASSERT_TRUE(again.setup(format, options));
      ASSERT_EQ(again.load(), LoadResult::kLoaded);
      // 0.25 is exact in binary, so an exact comparison is fine here.
      EXPECT_EQ(speakerGain(again), 0.25);
      Attributes* speaker = again.lookup("Speaker")->getAttributes();
      EXPECT_STREQ(speaker->getString("name"), "Left \"top\"");
      EXPECT_EQ(speaker->getInt64("colour"), 0x112233);
      EXPECT_EQ(speaker->lookup("output")->getAttributes()->lookup("delay")->getDouble(), 3.0);
    }
}

TEST(SettingFile, UnreadableFilesAreKeptUnderNamesOfTheirOwn) {
  TempFolder folder;
  SettingFile file;
  ASSERT_TRUE(file.setup(SettingFile::kJson, 0));
  EXPECT_EQ(file.load(), LoadResult::kMissing);  // first start: no file, nothing lost
  EXPECT_EQ(file.count(), 0);
  char kept[SettingFile::kMaxPath + 1];
  EXPECT_FALSE(file.keepUnreadable(kept));  // nothing to keep

  const std::string path = file.getPath();
  const struct {
    const char* name;
    // A std::string rather than a C string, because the garbage case begins with a zero byte and
    // needs its explicit length of 10.
    std::string content;
  } cases[] = {
      {"cut short", "{\"first\": 1, \"second\": [1, 2"},
      {"empty", ""},
      {"garbage", std::string("\x00\xff\x13garbage", 10)},
      {"an array at the top", "[1, 2]"},
  };
  // Counts the copies kept so far. The first gets no suffix and the next ones get "-2", "-3" and
  // "-4", because the test of number++ sees the old value and to_string() the new one.
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder::write(path, c.content);
    EXPECT_EQ(file.load(), LoadResult::kUnreadable);
    ASSERT_TRUE(file.keepUnreadable(kept));
    EXPECT_EQ(file.count(), 0);  // the program starts from its defaults
    // Each kept copy has a name of its own, beside the file.
    const std::string expected = path + ".unreadable" + (number++ ? "-" + std::to_string(number) : "");
    EXPECT_EQ(std::string(kept), expected);
    EXPECT_EQ(TempFolder::read(expected), c.content);
    struct stat info;
    // The file is moved, not copied, so its normal path is free again.
    EXPECT_NE(stat(path.c_str(), &info), 0);
    EXPECT_FALSE(file.keepUnreadable(kept));  // gone already
  }
  // Later copies must not have overwritten the first one.
  EXPECT_EQ(TempFolder::read(path + ".unreadable"), cases[0].content);

  // A readable file the caller finds unusable can be kept the same way.
  TempFolder::write(path, "{\"Speaker\": 5}");
  // Valid JSON with an object at the top loads, even though "Speaker" is a number here and not a
  // group.
  ASSERT_EQ(file.load(), LoadResult::kLoaded);
  ASSERT_TRUE(file.keepUnreadable(kept));
  EXPECT_EQ(std::string(kept), path + ".unreadable-5");

  SettingFile packed;
  // Has its own path ending in ".zz". Plain JSON there is refused rather than read as
  // uncompressed.
  ASSERT_TRUE(packed.setup(SettingFile::kJson, SettingFile::kCompressed));
  TempFolder::write(packed.getPath(), "{\"not\": \"compressed\"}");
  EXPECT_EQ(packed.load(), LoadResult::kUnreadable);
}

TEST(SettingFile, StaleTemporariesAreSwept) {
  TempFolder folder;
  SettingFile file;
  ASSERT_TRUE(file.setup(SettingFile::kJson, 0));
  // The + 1 keeps the trailing slash, so names can be appended directly.
  const std::string dir = std::string(file.getPath()).substr(0, std::string(file.getPath()).rfind('/') + 1);
  const time_t now = time(nullptr);
  // To be swept, a name needs a dot, this file's name, the marker and exactly six letters or
  // digits, and the file must be older than the limit. The entries below each break one of these
  // conditions or meet them all.
  const struct {
    const char* name;
    time_t age;
    bool swept;
  } files[] = {
      {".Vemla.settings.plindor-tmp-a1B2c3", 120, true},
      {".Vemla.settings.plindor-tmp-Zz9Yy8", 61, true},
      {".Vemla.settings.plindor-tmp-q7W8e9", 5, false},  // may be another simulator's save running now
      {".Vemla.settings.plindor-tmp-toolong1", 120, false},
      {".Vemla.settings.plindor-tmp-ab-cd!", 120, false},
      {".Other.settings.plindor-tmp-a1B2c3", 120, false},
      {".Vemla.settings.backup", 120, false},  // a user's copy
      {".Vemla.settings.a1B2c3", 120, false},  // not ours either
      {"Vemla.settings.unreadable", 120, false},
      {"Vemla.settings", 120, false},
  };
  for (const auto& f : files) {
    TempFolder::write(dir + f.name, "x");
    setModificationTime(dir + f.name, now - f.age);
  }
  ::mkdir((dir + ".Vemla.settings.plindor-tmp-fOlder").c_str(), 0700);
  // "fOlder" is a valid six-letter ending and the age is past the limit, so only being a folder
  // spares it. The time is set after mkdir(), which would otherwise leave it new.
  setModificationTime(dir + ".Vemla.settings.plindor-tmp-fOlder", now - 120);
  // With a limit of 60 seconds, ages 120 and 61 go and 5 stays. The result is the number of files
  // removed.
  EXPECT_EQ(file.sweepTemporaries(60), 2);
  for (const auto& f : files) {
    struct stat info;
    EXPECT_EQ(stat((dir + f.name).c_str(), &info) != 0, f.swept) << f.name;
  }
  struct stat info;
  EXPECT_EQ(stat((dir + ".Vemla.settings.plindor-tmp-fOlder").c_str(), &info), 0);  // only files go
}

TEST(SettingFile, FailedSaveKeepsTheOldFile) {
  TempFolder folder;
  SettingFile file;
  ASSERT_TRUE(file.setup(SettingFile::kJson, 0));
  fillSpeaker(file, 0.5);
  ASSERT_TRUE(file.save());
  std::string before = TempFolder::read(file.getPath());
  std::string folderPath = std::string(file.getPath()).substr(0, std::string(file.getPath()).rfind('/'));

  // The new content is larger than the process may write.
  EXPECT_TRUE(file.getOrAdd("Padding")->setString(std::string(64 * 1024, 'p').c_str()));
  std::vector<std::string> events;
  {
    // The old content would fit within this limit, but the 65536 padding characters do not, so the
    // write breaks off part-way. The limit covers the whole process, including the worker thread,
    // so the background save must finish inside this block.
    FileSizeLimit limit(before.size() + 100);
    EXPECT_FALSE(file.save());
    EXPECT_EQ(TempFolder::read(file.getPath()), before);

    // In the background the failure reaches the handler as a failure.
    ASSERT_TRUE(file.saveAsync(new Recorder(events)));
    // Only dispatchAll() is captured, so the message has to appear while the failure is being
    // delivered.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(dispatchAll());
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Save file \"" + std::string(file.getPath()) + "\" failed"), std::string::npos);
  }
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  EXPECT_EQ(TempFolder::read(file.getPath()), before);
  EXPECT_EQ(TempFolder::countHidden(folderPath), 0);  // no temporary file left behind
  // Stopping is not final: the next test queues saves on the same manager.
  EXPECT_TRUE(FileIOManager::instance().getWorker().stop());
}

TEST(SettingFile, SaveAsyncWritesInTheBackground) {
  TempFolder folder;
  SettingFile file;
  ASSERT_TRUE(file.setup(SettingFile::kJson, 0));
  fillSpeaker(file, 0.75);
  std::vector<std::string> events;
  ASSERT_TRUE(file.saveAsync(new Recorder(events)));
  fillSpeaker(file, 0.125);  // the sections may change while the write runs
  ASSERT_TRUE(dispatchAll());
  EXPECT_EQ(events, std::vector<std::string>{"saved " + std::string(file.getPath())});
  SettingFile check;
  ASSERT_TRUE(check.setup(SettingFile::kJson, 0));
  ASSERT_EQ(check.load(), LoadResult::kLoaded);
  // The later change to 0.125 must not leak into the queued write.
  EXPECT_EQ(speakerGain(check), 0.75);  // what the sections held when it was queued

  // Without a handler the request is still queued, and says so.
  EXPECT_TRUE(file.saveAsync(nullptr));
  // A save without a handler gives the test no event to wait for. This task is queued behind it
  // instead, and since the worker runs tasks in order, reaching it means the save is done. The
  // flag is atomic because the worker sets it while the test polls.
  struct Marker : BackgroundTask {
    std::atomic<bool>* reached;
    void run() override { *reached = true; }
  };
  std::atomic<bool> reached{false};
  Marker* marker = new Marker;
  marker->reached = &reached;
  EXPECT_TRUE(FileIOManager::instance().getWorker().enqueue(marker));  // runs after the save
  for (int i = 0; i < 500 && !reached; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(reached);
  // Loading again into the same object replaces the 0.75 it held.
  ASSERT_EQ(check.load(), LoadResult::kLoaded);
  EXPECT_EQ(speakerGain(check), 0.125);
  EXPECT_TRUE(FileIOManager::instance().getWorker().stop());
}

TEST(SettingFile, TwinsAreWrittenInTurn) {
  TempFolder folder;
  int options = SettingFile::kAlternating;
  {
    // Lives in a block of its own, so the next object has to find the current twin from the files
    // alone.
    SettingFile file;
    ASSERT_TRUE(file.setup(SettingFile::kJson, options));
    fillSpeaker(file, 1);
    ASSERT_TRUE(file.save());  // both missing: main is current
  }
  SettingFile file;
  ASSERT_TRUE(file.setup(SettingFile::kJson, options));
  EXPECT_STREQ(file.getPath(), file.getMainPath());
  ASSERT_EQ(file.load(), LoadResult::kLoaded);  // only the main twin exists
  EXPECT_EQ(speakerGain(file), 1);
  // After a load, getPath() names the twin that was not read. The next save goes there, and the
  // good copy survives if that save fails.
  EXPECT_STREQ(file.getPath(), file.getAlternatePath());
  fillSpeaker(file, 2);
  ASSERT_TRUE(file.save());  // goes to the alternate twin
  // Without kAlternating this object stays on the main path, so it shows what that twin holds
  // whichever one was written last.
  SettingFile reader;
  ASSERT_TRUE(reader.setup(SettingFile::kJson, 0));
  ASSERT_EQ(reader.load(), LoadResult::kLoaded);
  EXPECT_EQ(speakerGain(reader), 1);  // the main twin is untouched
  fillSpeaker(file, 3);
  ASSERT_TRUE(file.save());  // and back to the main twin
  ASSERT_EQ(reader.load(), LoadResult::kLoaded);
  EXPECT_EQ(speakerGain(reader), 3);

  // The newer twin is broken: the older one is read, and the broken one is
  // what the next save replaces.
  TempFolder::write(file.getAlternatePath(), "{\"Speaker\": {\"gain\": ");
  // Fixed times make the alternate twin the newer one, however quickly the two files were written.
  setModificationTime(file.getMainPath(), 1000000);
  setModificationTime(file.getAlternatePath(), 2000000);
  SettingFile recovering;
  ASSERT_TRUE(recovering.setup(SettingFile::kJson, options));
  EXPECT_STREQ(recovering.getPath(), recovering.getAlternatePath());
  ASSERT_EQ(recovering.load(), LoadResult::kLoaded);
  EXPECT_EQ(speakerGain(recovering), 3);
  // The same path as before the load, but for another reason: first it was the newer twin, now it
  // is the one that could not be read.
  EXPECT_STREQ(recovering.getPath(), recovering.getAlternatePath());
  // Writes gain 3 over the broken twin. Its fresh modification time is far later than the main
  // twin's 1000000, so the next setup() picks it.
  ASSERT_TRUE(recovering.save());
  SettingFile alternate;
  ASSERT_TRUE(alternate.setup(SettingFile::kJson, options));
  EXPECT_STREQ(alternate.getPath(), alternate.getAlternatePath());  // now the newer, and valid
  ASSERT_EQ(alternate.load(), LoadResult::kLoaded);
  EXPECT_EQ(speakerGain(alternate), 3);
}
