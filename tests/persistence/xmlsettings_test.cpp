// Settings and the user settings file: sections, the file's place and form,
// restore and flush through the real file, a save that fails at every step,
// observers and auto-save.
#include "persistence/settings/xmlsettings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/signals/message.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/settings/configurationregistry.h"
#include "persistence/settings/isettingsobserver.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filereplacer.h"
#include "tests/persistence/xmltesthelpers.h"
#include "tests/support/writefailures.h"

namespace {

// Exercises settings objects against real files below the folder that XDG_CONFIG_HOME names, so
// that variable must be set before these tests run. Most tests fill sections and flush them, then
// restore into a second object of the same name, so what it sees must have passed through the
// file. pathOf() asks the settings where that file lies, FileGuard clears it around a test, and
// value() reads one member back as text. The folder, the table of file operations and the
// auto-save list are shared by the process, so the tests use names of their own and put the
// operations back.
std::string configFolder() { return std::getenv("XDG_CONFIG_HOME"); }

std::string pathOf(XmlSettings& settings) {
  const Url* url = settings.getUrl();
  // Settings without a URL give an empty path instead of following a null pointer.
  if (!url) return {};
  String native;
  url->getNativePath(native);
  return toUtf8(native);
}

// Counts the observer calls and stores a value into a section when flushing.
class CountingObserver : public Unknown, public ISettingsObserver {
 public:
  // Its own interface is tried first and everything else goes to Unknown, so the object can be
  // found both as an observer and through its base.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ISettingsObserver>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
  }
  // Sends reference counting to Unknown, so that calls through either base class work on one
  // count.
  DELEGATE_REFCOUNT(Unknown)
  void restored(Settings&) override { ++restoredCount; }
  // Runs while a flush is under way, and what it stores is expected in the file of that same
  // flush. The first flush therefore writes 1.
  void flushing(Settings& settings) override {
    ++flushingCount;
    settings.getSectionAttributes(String("Observer")).setInt64("flushes", flushingCount);
  }
  int restoredCount = 0;
  int flushingCount = 0;
};

// Removes the settings file of a test before and after it.
struct FileGuard {
  std::string path;
  // Clears what an earlier, aborted run may have left. Removing a file that does not exist is no
  // error for std::filesystem::remove.
  explicit FileGuard(std::string p) : path(std::move(p)) { std::filesystem::remove(path); }
  ~FileGuard() { std::filesystem::remove(path); }
};

// getSectionAttributes() creates a section that is missing, so even a query answered with
// "missing" can leave an empty section behind. Tests that ask whether a section exists use
// findSection() instead.
std::string value(Settings& s, const char* section, const char* key) {
  Variant v;
  if (!s.getSectionAttributes(String(section)).getAttribute(v, CString(key))) return "missing";
  String t;
  v.toString(t);
  return toUtf8(t);
}

}  // namespace

TEST(Settings, SectionsAreKeptInPathOrderAndFoundByExactPath) {
  Settings settings(String("S"));
  settings.getSectionAttributes(String("b")).setInt64("v", 2);
  settings.getSectionAttributes(String("a")).setInt64("v", 1);
  settings.getSectionAttributes(String("c")).setInt64("v", 3);
  // The second call for "a" has to find the section made before; otherwise the count below would
  // be 4.
  settings.getSectionAttributes(String("a")).setInt64("w", 4);  // the same section
  ASSERT_EQ(settings.getSections().count(), 3);
  const char* order[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(toUtf8(static_cast<Settings::Section*>(settings.getSections().at(i))->getPath()), order[i]);
  EXPECT_NE(settings.findSection(String("a")), nullptr);
  // Paths are compared with regard to case, so "A" does not find "a".
  EXPECT_EQ(settings.findSection(String("A")), nullptr);
  EXPECT_EQ(value(settings, "a", "w"), "4");

  // Scripting: "getAttributes" hands out the section's list, made when missing.
  Message call{CString("getAttributes"), Variant(String("d"))};
  Variant result;
  ASSERT_TRUE(settings.invokeMethod(result, call));
  // Comparing addresses shows that the script gets the section's own list and not a copy, so
  // changes made through it reach the settings.
  EXPECT_EQ(unknownCast<Attributes>(result.asObject()), &settings.getSectionAttributes(String("d")));
  Message other{CString("nope")};
  EXPECT_FALSE(settings.invokeMethod(result, other));
}

TEST(XmlSettings, TheFileLiesInTheSettingsFolderNamedAfterTheSettings) {
  XmlSettings named(String("Dovrin Test"));
  EXPECT_EQ(pathOf(named), configFolder() + "/Dovrin Test.settings");
  // Settings without a name fall back to "UserSettings" as the file name.
  XmlSettings unnamed;
  EXPECT_EQ(pathOf(unnamed), configFolder() + "/UserSettings.settings");
  XmlSettings escaping(String("../../evil"));
  EXPECT_EQ(pathOf(escaping).rfind(configFolder() + "/", 0), 0u);
  // The prefix check alone would not be enough: a path such as folder/../../evil also begins with
  // the folder and yet leads out of it.
  EXPECT_EQ(pathOf(escaping).find("/../"), std::string::npos);
  XmlSettings withIdentity(String("App"));
  // The two parts of the identity become nested folders between the settings folder and the file.
  withIdentity.setIdentity(String("Korvalis"), String("Dovrin"));
  EXPECT_EQ(pathOf(withIdentity), configFolder() + "/Korvalis/Dovrin/App.settings");
  XmlSettings alternate(String("Alt"));
  // The flag is added to those already set, because setFlags() replaces the whole value.
  alternate.setFlags(alternate.getFlags() | Settings::kAlternateFolder);
  EXPECT_EQ(pathOf(alternate), configFolder() + "/Alt.settings");
}

TEST(XmlSettings, SettingsSurviveAFlushAndARestoreThroughTheRealFile) {
  XmlSettings settings(String("RoundTrip"));
  FileGuard guard(pathOf(settings));
  auto observer = makeObject<CountingObserver>();
  settings.addObserver(observer);
  EXPECT_TRUE(settings.restore());  // no file yet: fine, nothing changes
  // A missing file counts as success, but nothing was loaded, so observers are not told of a
  // restore.
  EXPECT_EQ(observer->restoredCount, 0);

  Attributes& window = settings.getSectionAttributes(String("Window/Main"));
  window.setInt64("x", 120);
  // Texts that look like numbers are the delicate ones: read back as numbers, "007" would become 7
  // and "0042" would become 42.
  window.setString("title", xmlText("007"));
  window.queueAttribute("recent", Variant(xmlText("a.venue")), 0);
  window.queueAttribute("recent", Variant(xmlText("0042")), 0);
  settings.getSectionAttributes(String("Audio")).setAttribute("gain", Variant(-3.5), 0);
  ASSERT_TRUE(settings.flush());
  EXPECT_EQ(observer->flushingCount, 1);

  bool exists = false;
  std::string text = readWholeFile(guard.path, &exists);
  ASSERT_TRUE(exists);
  EXPECT_NE(text.find("<Settings xmlns:x="), std::string::npos) << text;
  EXPECT_NE(text.find("name=\"RoundTrip\" version=\"1\""), std::string::npos) << text;
  // The file follows path order, not the order of creation: "Window/Main" was made first and
  // "Observer" only during the flush, yet "Audio" comes first and "Window/Main" last.
  EXPECT_LT(text.find("<Section path=\"Audio\">"), text.find("<Section path=\"Observer\">")) << text;
  EXPECT_LT(text.find("<Section path=\"Observer\">"), text.find("<Section path=\"Window/Main\">")) << text;
  EXPECT_EQ(countTemporaries(configFolder()), 0);

  // A separate object with the same name starts without sections, so every value found in it comes
  // from the file.
  XmlSettings again(String("RoundTrip"));
  auto second = makeObject<CountingObserver>();
  again.addObserver(second);
  ASSERT_TRUE(again.restore());
  EXPECT_EQ(second->restoredCount, 1);
  EXPECT_EQ(value(again, "Window/Main", "x"), "120");
  EXPECT_EQ(value(again, "Window/Main", "title"), "007");
  EXPECT_EQ(value(again, "Audio", "gain"), "-3.5");
  // The value that the observer stored during the flush is in the file, so observers are called
  // before the sections are written.
  EXPECT_EQ(value(again, "Observer", "flushes"), "1");
  AttributeQueue* recent = again.getSectionAttributes(String("Window/Main")).getQueue(CString("recent"));
  ASSERT_NE(recent, nullptr);
  ASSERT_EQ(recent->count(), 2);
  EXPECT_TRUE(recent->getEntry(1)->getValue().isString());
}

TEST(XmlSettings, RefusedFilesLeaveTheSettingsAlone) {
  XmlSettings writer(String("Refused"));
  FileGuard guard(pathOf(writer));
  writer.getSectionAttributes(String("s")).setInt64("k", 1);
  ASSERT_TRUE(writer.flush());

  // The file was written as "Refused", version 1, without a language. A reader of version 2
  // refuses it when it checks versions and accepts it otherwise, and one that demands a language
  // refuses it because the file names none.
  struct Case {
    const char* what;
    const char* name;
    int32_t version;
    int32_t flags;
    bool loads;
  } cases[] = {
      {"same name and version", "Refused", 1, Settings::kCheckName | Settings::kCheckVersion, true},
      {"newer version expected", "Refused", 2, Settings::kCheckName | Settings::kCheckVersion, false},
      {"version not checked", "Refused", 2, Settings::kCheckName, true},
      {"language demanded but not written", "Refused", 1, Settings::kCheckLanguage, false},
  };
  for (const Case& c : cases) {
    XmlSettings reader(String(c.name));
    reader.setVersion(c.version);
    // Replaces the default flags, so each row checks only what it lists.
    reader.setFlags(c.flags);
    reader.getSectionAttributes(String("mine")).setInt64("k", 9);
    EXPECT_EQ(reader.restore(), c.loads) << c.what;
    EXPECT_EQ(value(reader, "s", "k"), c.loads ? "1" : "missing") << c.what;
    if (c.loads) {
      // An accepted file replaces the sections instead of merging with them, so the one set before
      // the restore is gone.
      EXPECT_EQ(reader.findSection(String("mine")), nullptr) << c.what;
      EXPECT_EQ(reader.getVersion(), 1) << c.what;  // taken from the file when not checked
    } else {
      EXPECT_EQ(value(reader, "mine", "k"), "9") << c.what;
    }
  }

  // A file without "name" is refused by named settings that check it and
  // taken by unnamed ones.
  Settings plain;
  auto list = makeObject<Attributes>();
  list->setInt64("version", 1);
  // The list stands in for the root element of a file, which lets the name rule be tested without
  // writing one.
  Storage storage(*list);
  Settings named(String("N"));
  EXPECT_FALSE(named.load(storage));
  EXPECT_TRUE(plain.load(storage));

  // A refused file is not an unreadable one: it stays where it is.
  EXPECT_FALSE(std::filesystem::exists(guard.path + XmlSettings::kUnreadableSuffix));

  // Unparsable file or wrong root: false, nothing changes.
  for (const char* doc : {"<Settings version=\"1\"><Section", "<Other/>"}) {
    writeWholeFile(guard.path, doc);
    XmlSettings reader(String("Refused"));
    reader.getSectionAttributes(String("mine")).setInt64("k", 9);
    EXPECT_FALSE(reader.restore()) << doc;
    EXPECT_TRUE(reader.wasUnreadable()) << doc;
    EXPECT_EQ(value(reader, "mine", "k"), "9") << doc;
    // The failed restore has moved the file aside. Removing it lets the next document start from
    // the same state.
    std::filesystem::remove(guard.path + XmlSettings::kUnreadableSuffix);
  }
}

// A file a newer version wrote holds what this version cannot know: it is
// kept aside, never overwritten by this version's next flush; an older one
// is replaced as intended.
TEST(XmlSettings, AFileOfANewerVersionIsKeptAsideAndAnOlderOneReplaced) {
  XmlSettings newer(String("Newer"));
  FileGuard guard(pathOf(newer));
  const std::string kept = guard.path + XmlSettings::kNewerSuffix;
  // A copy left by an earlier run would already occupy the name that is expected below.
  std::filesystem::remove(kept);
  newer.setVersion(2);
  newer.getSectionAttributes(String("s")).setInt64("k", 2);
  ASSERT_TRUE(newer.flush());
  const std::string document = readWholeFile(guard.path);

  // This object keeps the default version 1, while the file says 2.
  XmlSettings older(String("Newer"));
  older.getSectionAttributes(String("mine")).setInt64("k", 1);
  EXPECT_FALSE(older.restore());
  EXPECT_TRUE(older.wasNewer());
  EXPECT_FALSE(older.wasUnreadable());
  ASSERT_NE(older.getKeptUrl(), nullptr);
  String native;
  older.getKeptUrl()->getNativePath(native);
  EXPECT_EQ(toUtf8(native), kept);
  EXPECT_EQ(value(older, "mine", "k"), "1");
  ASSERT_TRUE(older.flush());
  // The flush has written a new file under the usual name, and the kept one still matches the
  // newer document byte for byte.
  EXPECT_EQ(readWholeFile(kept), document);

  // Version 1's file read by version 2: replaced by the next flush.
  XmlSettings later(String("Newer"));
  later.setVersion(2);
  // The restore is refused here as well, since 1 is not the expected 2, but the file stays in
  // place for the next flush to replace.
  EXPECT_FALSE(later.restore());
  EXPECT_FALSE(later.wasNewer());
  EXPECT_EQ(later.getKeptUrl(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(guard.path));
  // The guard knows only the settings file itself, so the kept copy is removed here.
  std::filesystem::remove(kept);
}

// A settings file names classes in its elements; it may make sections and
// nothing else (a "Configuration" element would set configuration values).
TEST(XmlSettings, ASettingsFileMakesSectionsAndNothingElse) {
  XmlSettings reader(String("OnlySections"));
  FileGuard guard(pathOf(reader));
  // The foreign element stands before the section, so the test also shows that refusing it neither
  // fails the restore nor ends the reading.
  writeWholeFile(guard.path,
                 "<Settings xmlns:x=\"urn:dovrin:framework\" name=\"OnlySections\" version=\"1\">"
                 "<Configuration><Attribute id=\"Planted.Section.key\" value=\"1\"/></Configuration>"
                 "<Section path=\"s\"><Attributes k=\"2\"/></Section></Settings>");
  ASSERT_TRUE(reader.restore());
  EXPECT_EQ(value(reader, "s", "k"), "2");
  Variant v;
  EXPECT_FALSE(Configuration::Registry::instance()->getValue(v, "Planted.Section", "key"));
}

// The next flush must not overwrite a settings file that could not be read:
// it is kept beside the new one, each under a name of its own.
TEST(XmlSettings, AnUnreadableFileIsKeptBesideTheNewOne) {
  XmlSettings probe(String("Kept"));
  const std::string path = pathOf(probe);
  const std::string kept = path + XmlSettings::kUnreadableSuffix;
  // Four documents are set aside below, which gives the plain suffix and the numbers 2 to 4. All
  // of these names must be free at the start, or the numbering would shift.
  auto cleanUp = [&] {
    for (const std::string& p : {path, kept, kept + "-2", kept + "-3", kept + "-4"}) std::filesystem::remove(p);
  };
  cleanUp();

  // No file at the first start is no failure.
  XmlSettings first(String("Kept"));
  EXPECT_TRUE(first.restore());
  EXPECT_FALSE(first.wasUnreadable());
  EXPECT_EQ(first.getKeptUrl(), nullptr);

  // The third document starts with a zero byte, so it is built with an explicit length; as a plain
  // C string it would be empty.
  const std::string documents[] = {
      "",                                                                                                // empty
      "<?xml version=\"1.0\"?><Settings xmlns:x=\"urn:dovrin:framework\" version=\"1\"><Section path=",  // truncated
      std::string("\x00\xff\x13 not XML at all", 19),                                                    // garbage
      "<FileFilter filtermode=\"include\"/>",  // another kind of document
  };
  for (size_t i = 0; i < std::size(documents); ++i) {
    const std::string& document = documents[i];
    // The first kept file has no number and the second gets 2: index 0 gives the bare suffix,
    // index 1 gives "-2" and index 3 gives "-4".
    const std::string expected = i == 0 ? kept : kept + "-" + std::to_string(i + 1);
    writeWholeFile(path, document);
    XmlSettings settings(String("Kept"));
    settings.getSectionAttributes(String("mine")).setInt64("k", 9);
    EXPECT_FALSE(settings.restore()) << i;
    EXPECT_TRUE(settings.wasUnreadable()) << i;
    EXPECT_EQ(value(settings, "mine", "k"), "9") << i;  // the defaults stay
    ASSERT_NE(settings.getKeptUrl(), nullptr) << i;
    String native;
    settings.getKeptUrl()->getNativePath(native);
    EXPECT_EQ(toUtf8(native), expected) << i;
    bool exists = false;
    EXPECT_EQ(readWholeFile(expected, &exists), document) << i;
    EXPECT_TRUE(exists) << i;
    // The file was moved, not copied, so the usual name is free for the flush that follows.
    EXPECT_FALSE(std::filesystem::exists(path)) << i;

    // The next save writes a new file and leaves every kept one alone.
    ASSERT_TRUE(settings.flush()) << i;
    XmlSettings again(String("Kept"));
    EXPECT_TRUE(again.restore()) << i;
    EXPECT_EQ(value(again, "mine", "k"), "9") << i;
  }
  // Compared once more after the last round, because a later restore or flush could have
  // overwritten a file kept in an earlier one.
  for (size_t i = 0; i < std::size(documents); ++i)
    EXPECT_EQ(readWholeFile(i == 0 ? kept : kept + "-" + std::to_string(i + 1)), documents[i]) << i;
  cleanUp();
}

TEST(XmlSettings, ListsOfSectionsStopAtTheFirstEntryThatIsNoSection) {
  XmlSettings reader(String("Stops"));
  FileGuard guard(pathOf(reader));
  // "Unknown" makes no object and is passed over, so reading goes on to "a". The plain Attributes
  // element does make an entry, one that is no section, and ends the list before "m" is reached.
  writeWholeFile(guard.path,
                 "<Settings name=\"Stops\" version=\"1\">"
                 "<Section path=\"z\"><Attributes k=\"1\"/></Section>"
                 "<Unknown/>"
                 "<Section path=\"a\"><Attributes k=\"2\"/></Section>"
                 "<Attributes/>"
                 "<Section path=\"m\"><Attributes k=\"3\"/></Section>"
                 "</Settings>");
  ASSERT_TRUE(reader.restore());
  // Two sections remain, in the order "z", "a". Settings filled through getSectionAttributes()
  // would have them sorted by path.
  ASSERT_EQ(reader.getSections().count(), 2);  // file order kept, stops at the list
  EXPECT_EQ(toUtf8(static_cast<Settings::Section*>(reader.getSections().at(0))->getPath()), "z");
  EXPECT_EQ(toUtf8(static_cast<Settings::Section*>(reader.getSections().at(1))->getPath()), "a");
}

TEST(XmlSettings, AFlushThatFailsAtAnyStepKeepsTheOldFile) {
  XmlSettings settings(String("Crash"));
  FileGuard guard(pathOf(settings));
  settings.getSectionAttributes(String("s")).setInt64("k", 1);
  ASSERT_TRUE(settings.flush());
  // The file holds k = 1 while the object in memory moves on to 2, so a flush that damaged or
  // replaced the file would show in the comparison.
  const std::string old = readWholeFile(guard.path);
  ASSERT_FALSE(old.empty());
  settings.getSectionAttributes(String("s")).setInt64("k", 2);

  // Static, because only its address is handed over and the table must stay valid for as long as
  // it is in use.
  static const FileReplacer::Operations failing{&WriteFailures::open,  &WriteFailures::write,  &WriteFailures::fsync,
                                                &WriteFailures::close, &WriteFailures::rename, &WriteFailures::unlink};
  FileReplacer::setOperations(&failing);
  // "unlink" is not in this list: clearing away the temporary file after a failed step depends on
  // it, and the count of temporaries below must be 0.
  for (const char* step : {"open", "write", "fsync", "close", "rename"}) {
    WriteFailures::fail(step);
    EXPECT_FALSE(settings.flush()) << step;
    bool exists = false;
    EXPECT_EQ(readWholeFile(guard.path, &exists), old) << step;
    EXPECT_TRUE(exists) << step;
    EXPECT_EQ(countTemporaries(configFolder()), 0) << step;
  }
  // The real operations have to be back before the flush further down, which is expected to
  // succeed.
  FileReplacer::setOperations(nullptr);
  WriteFailures::fail("");

  // A temporary file of a killed writer does not stand in the way, and goes
  // once it is stale.
  const std::string leftover = configFolder() + "/.Crash.settings.dovrin-control-tmp-a1B2c3";
  writeWholeFile(leftover, "half a docu");
  // The file is dated back five minutes to make it count as stale; the flush must clear it away,
  // as the count of temporaries below shows.
  std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  ASSERT_TRUE(settings.flush());
  XmlSettings reader(String("Crash"));
  ASSERT_TRUE(reader.restore());
  EXPECT_EQ(value(reader, "s", "k"), "2");
  EXPECT_EQ(countTemporaries(configFolder()), 0);

  // Settings that cannot be written as XML never touch the disk.
  settings.getSectionAttributes(String("s")).setInt64("not a name", 3);
  // A member name with spaces cannot become an XML attribute, so writing fails while the document
  // is being made, and the file keeps k = 2.
  EXPECT_FALSE(settings.flush());
  XmlSettings stillTwo(String("Crash"));
  ASSERT_TRUE(stillTwo.restore());
  EXPECT_EQ(value(stillTwo, "s", "k"), "2");
}

TEST(XmlSettings, AutoSaveFlushesEverySettingsObjectThatAsksForIt) {
  XmlSettings first(String("AutoA"));
  XmlSettings second(String("AutoB"));
  XmlSettings silent(String("AutoC"));
  FileGuard ga(pathOf(first)), gb(pathOf(second)), gc(pathOf(silent));
  first.enableAutoSave(true);
  second.enableAutoSave(true);
  // Enabling does not count up: after two calls, the single call with false further down is enough
  // to switch it off.
  first.enableAutoSave(true);  // nothing more
  Settings::requestAutoSave();
  EXPECT_TRUE(std::filesystem::exists(ga.path));
  EXPECT_TRUE(std::filesystem::exists(gb.path));
  // Settings that did not ask for auto-save are left out, even though they exist when the request
  // is made.
  EXPECT_FALSE(std::filesystem::exists(gc.path));
  std::filesystem::remove(ga.path);
  first.enableAutoSave(false);
  Settings::requestAutoSave();
  // The file was removed before this request, so its absence shows that the object was no longer
  // flushed.
  EXPECT_FALSE(std::filesystem::exists(ga.path));
}

TEST(XmlSettings, TheUserSettingsInstanceSavesOnRequest) {
  XmlSettings& user = XmlSettings::instance();
  // Every call returns the same object, so all users share one set of sections and one file.
  EXPECT_EQ(&user, &XmlSettings::instance());
  EXPECT_TRUE(user.isAutoSaveEnabled());
  // The guard removes any existing file first, so finding one later proves that the request has
  // written it.
  FileGuard guard(pathOf(user));
  EXPECT_EQ(guard.path, configFolder() + "/UserSettings.settings");
  // Auto-save is on for this instance without the test enabling it, so the bare request is enough
  // to write the file.
  Settings::requestAutoSave();
  EXPECT_TRUE(std::filesystem::exists(guard.path));
  const FileType& type = XmlSettings::getUserSettingsFileType();
  EXPECT_EQ(toUtf8(type.description), "User Settings");
  EXPECT_EQ(toUtf8(type.mimeType), "text/xml");
}
