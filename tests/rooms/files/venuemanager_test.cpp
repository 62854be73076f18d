// The venue manager: venue and cache files, the pages, new, open, delete,
// autosave, and what outside files can and cannot do.

#include "rooms/files/venuemanager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/systemclock.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/files/venuefile.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/model/venue.h"
#include "rooms/views/roomeditview.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/appshell/viewtesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/rooms/venuefiles.h"
#include "tests/support/testhome.h"
#include "tests/support/writefailures.h"

namespace fs = std::filesystem;

namespace {

/// A manager of its own in a home of its own; the clock moves only when
/// the test moves it.
struct ManagerFixture {
  TestHome home{"venues"};
  int64_t now = 100000;
  ObjectReference<VenueManager> manager;
  ManagerFixture() {
    SystemClock::setSource([this] { return now; });
    Alert::clearAnswers();
    FormWindows::instance().closeAll();
    manager = makeObject<VenueManager>();
  }
  ~ManagerFixture() {
    manager = nullptr;
    deliverPosted();
    SystemClock::setSource({});
  }
  Venue& venue() const { return *manager->getActiveVenue(); }
  std::string venuesFolder() const { return pathOf(manager->getVenuesFolder()); }
  std::string cacheFolder() const { return pathOf(manager->getCacheFolder()); }
  std::string venueFile() const { return pathOf(manager->venueUrl(venue())); }
  std::string cacheFile() const { return pathOf(manager->cacheUrl(manager->venueUrl(venue()))); }
  std::vector<std::string> files(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool property(const char* name) const {
    Variant v;
    (void)manager->getProperty(v, CString(name));
    return v.asBool();
  }
  void newVenue() {
    CommandMsg c;
    c.category = CString("File");
    c.name = CString("New");
    ASSERT_TRUE(manager->interpretCommand(c));
  }
  /// A venue named name with a room holding one position.
  void placeSpeaker(const char* id) {
    auto p = makeObject<SpeakerPosition>();
    p->setSpeakerID(String(id));
    p->getStoredSettings().setInt("volume", -3);
    SpeakerRoom* room = venue().getActiveRoom();
    ASSERT_TRUE(static_cast<SpeakerGroup*>(room->getGroups().at(0))->addPosition(p.get()));
  }
  VenueHistoryItem* entry(int32_t index) const { return manager->getHistory()->getItem(index); }
};

bool logged(const std::string& text) {
  for (const LogEvent& e : Logger::instance().recentEvents()) {
    std::string s(e.message.begin(), e.message.end());
    if (s.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(VenueManager, StartsWithoutHistoryAndWritesNothing) {
  ManagerFixture f;
  ASSERT_EQ(f.manager->initialize(nullptr), kResultOk);
  EXPECT_FALSE(f.property("hasHistory"));
  EXPECT_FALSE(f.manager->isShowingVenue());
  EXPECT_FALSE(fs::exists(f.venuesFolder()));
  EXPECT_EQ(f.venue().countRooms(), 1);
  (void)f.manager->terminate();
  EXPECT_FALSE(fs::exists(f.venuesFolder()));
}

TEST(VenueManager, AddNewVenueWritesItsFilesAtOnceAndAnUntouchedOneGoesAgain) {
  ManagerFixture f;
  f.newVenue();
  EXPECT_TRUE(f.property("isCreatingVenue"));
  EXPECT_TRUE(f.property("hasInspectorItem"));
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "My New Venue");
  const std::string file = f.venueFile();
  EXPECT_EQ(fs::path(file).filename().string(), "My New Venue_" + toUtf8(f.venue().getVenueID()) + ".venue");
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(f.cacheFile()));
  EXPECT_EQ(fs::path(f.cacheFile()).filename().string(), fs::path(file).filename().string() + ".cache");

  // "Add" opens it; back to the start page untouched: both files go.
  ASSERT_TRUE(f.manager->openVenue(f.manager->getCreatingItem()));
  EXPECT_TRUE(f.manager->isShowingVenue());
  f.manager->setShowVenue(false);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(f.cacheFile()));
  EXPECT_FALSE(f.property("isCreatingVenue"));
  EXPECT_FALSE(f.property("hasHistory"));
}

// Back to the start page a touched venue is saved and listed: a speaker
// placed, a second room or another name.
TEST(VenueManager, ATouchedNewVenueIsSavedAndListed) {
  for (int change = 0; change < 3; ++change) {
    ManagerFixture f;
    f.newVenue();
    ASSERT_TRUE(f.manager->openVenue(f.manager->getCreatingItem()));
    if (change == 0) f.placeSpeaker("SN-1");
    if (change == 1) (void)f.venue().newRoom(false);
    if (change == 2) f.venue().setVenueName(String("Hall"));
    f.manager->setShowVenue(false);
    EXPECT_TRUE(fs::exists(f.venueFile())) << change;
    bool listed = false;
    for (int32_t i = 0; i < f.manager->getHistory()->countItems(); ++i)
      listed = listed || pathOf(f.entry(i)->getUrl()) == f.venueFile();
    EXPECT_TRUE(listed) << change;
    EXPECT_FALSE(f.property("isCreatingVenue"));
  }
}

// Only the venue made here is discarded: a stored venue that merely looks
// new stays on disk when it is left.
TEST(VenueManager, AStoredVenueThatLooksUntouchedIsNeverDeleted) {
  ManagerFixture f;
  f.newVenue();
  f.manager->setShowVenue(true);
  f.placeSpeaker("SN-1");
  f.manager->setShowVenue(false);  // saved: it has a speaker
  const std::string file = f.venueFile();
  ASSERT_TRUE(fs::exists(file));
  // The speaker is taken out: the venue looks untouched now.
  ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
  ASSERT_TRUE(f.manager->openVenue(f.entry(0)));
  SpeakerRoom* room = f.venue().getActiveRoom();
  auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  ASSERT_TRUE(tops->removePosition(static_cast<SpeakerPosition*>(tops->getPositions().at(0))));
  ASSERT_TRUE(f.manager->isUntouchedNewVenue(f.venue()));
  f.manager->setShowVenue(false);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(f.manager->getHistory()->countItems(), 1);
}

TEST(VenueManager, ANameFromAFileNeverWritesOutsideTheVenuesFolder) {
  ManagerFixture f;
  for (const char* name : {"../../x", "/etc/passwd", "..", "a/b\\c:d"}) {
    f.venue().setVenueName(String(name));
    const std::string file = f.venueFile();
    EXPECT_EQ(fs::path(file).parent_path().string(), f.venuesFolder()) << name;
    ASSERT_TRUE(f.manager->saveVenue(f.manager->venueUrl(f.venue()), f.venue(), true)) << name;
    EXPECT_TRUE(fs::exists(file)) << name;
    EXPECT_EQ(fs::path(f.cacheFile()).parent_path().string(), f.cacheFolder()) << name;
  }
  // A venue file naming itself so, with an identifier that climbs too.
  const std::string planted = f.venuesFolder() + "/planted.venue";
  writeFile(planted, R"({"venueName":"../../x","venueID":"/../../y","rooms":[]})");
  f.manager->rebuildHistory();
  VenueHistoryItem* item = nullptr;
  for (int32_t i = 0; i < f.manager->getHistory()->countItems(); ++i)
    if (pathOf(f.entry(i)->getUrl()) == planted) item = f.entry(i);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(f.manager->openVenue(item));
  EXPECT_EQ(fs::path(f.venueFile()).parent_path().string(), f.venuesFolder());
  f.venue().newRoom(false);
  f.manager->setShowVenue(false);
  for (const auto& e : fs::recursive_directory_iterator(f.home.path()))
    if (e.is_regular_file()) {
      EXPECT_TRUE(e.path().parent_path() == f.venuesFolder() || e.path().parent_path() == f.cacheFolder()) << e.path();
    }
  EXPECT_FALSE(fs::exists(f.home.path() + "/x"));
}

// A write that fails half-way keeps the file that was there, and says so.
TEST(VenueManager, AFailedSaveKeepsTheOldFileWholeAndSaysSo) {
  static const FileReplacer::Operations failing{&WriteFailures::open,  &WriteFailures::write,  &WriteFailures::fsync,
                                                &WriteFailures::close, &WriteFailures::rename, &WriteFailures::unlink};
  for (const char* step : {"write", "rename"}) {
    ManagerFixture f;
    f.venue().setVenueName(String("Hall"));
    const Url url = f.manager->venueUrl(f.venue());
    ASSERT_TRUE(f.manager->saveVenue(url, f.venue(), true));
    const std::string before = readFile(f.venueFile());
    const std::string cacheBefore = readFile(f.cacheFile());
    (void)f.venue().newRoom(false);
    Logger::instance().clearRecent();
    WriteFailures::fail(step);
    FileReplacer::setOperations(&failing);
    const bool saved = f.manager->saveVenue(url, f.venue(), true);
    FileReplacer::setOperations(nullptr);
    WriteFailures::fail("");
    EXPECT_FALSE(saved) << step;
    EXPECT_EQ(readFile(f.venueFile()), before) << step;
    EXPECT_EQ(readFile(f.cacheFile()), cacheBefore) << step;
    EXPECT_TRUE(logged("Save file \"" + f.venueFile() + "\" failed")) << step;
    EXPECT_EQ(f.files(f.venuesFolder()).size(), 1u) << step;  // no temporary file left
  }
}

// A file that cannot be read is said, stays as it is, and the page does not
// show the previous venue as if it were that one.
TEST(VenueManager, AnUnreadableVenueIsReportedAndKept) {
  const std::string bad[] = {
      "",
      "{\"venueName\":\"Hall\",\"rooms\":[{\"groups\":[",
      std::string(300, '[') + std::string(300, ']'),
      "not json at all",
  };
  for (const std::string& text : bad) {
    ManagerFixture f;
    const std::string file = f.venuesFolder() + "/Hall_{X}.venue";
    writeFile(file, text);
    f.manager->rebuildHistory();
    f.venue().setVenueName(String("Before"));
    ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
    VenueHistoryItem* item = f.entry(0);
    EXPECT_EQ(item->getCacheItem().numGroups, 0);  // nothing could be read
    Logger::instance().clearRecent();
    EXPECT_FALSE(f.manager->openVenue(item));
    EXPECT_FALSE(f.manager->isShowingVenue());
    EXPECT_EQ(toUtf8(f.venue().getVenueName()), "Before");
    EXPECT_TRUE(logged("Load file \"" + file + "\" failed")) << text.substr(0, 20);
    EXPECT_NE(std::u16string(Alert::lastText()).find(u"failed"), std::u16string::npos);
    EXPECT_EQ(readFile(file), text);
  }
}

TEST(VenueManager, AVenueFileBeyondTheSizeBoundIsNotRead) {
  ManagerFixture f;
  const std::string file = f.venuesFolder() + "/Big_{X}.venue";
  std::string text = R"({"venueName":"Big","comments":")";
  text += std::string(static_cast<size_t>(VenueFile::kMaxFileBytes), 'a');
  text += "\"}";
  writeFile(file, text);
  f.manager->rebuildHistory();
  ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
  EXPECT_FALSE(f.manager->openVenue(f.entry(0)));
}

TEST(VenueManager, AutosaveWritesAChangeOnceAndAnUnchangedVenueNever) {
  ManagerFixture f;
  f.newVenue();
  ASSERT_TRUE(f.manager->openVenue(f.manager->getCreatingItem()));
  const std::string file = f.venueFile();
  fs::remove(file);
  f.now += 10000;
  f.manager->autosave();
  EXPECT_FALSE(fs::exists(file));  // nothing changed since the load

  (void)f.venue().newRoom(false);  // a change at now
  f.now += VenueManager::kAutosaveMs - 1;
  f.manager->autosave();
  ASSERT_TRUE(fs::exists(file));
  fs::remove(file);
  f.now += 1;
  f.manager->autosave();
  EXPECT_FALSE(fs::exists(file));

  // A room's layout change counts too; nothing is saved on the start page.
  f.venue().roomAt(1)->setLastLayoutTicks(f.now);
  f.manager->setShowVenue(false);
  fs::remove(file);
  f.manager->autosave();
  EXPECT_FALSE(fs::exists(file));
}

// An unchanged venue arms no timer, so an idle program is not woken; each
// kind of change arms it once, and the loop's pass at its due time runs
// autosave, which writes the venue's own changes (a speaker's counts only
// when a room places it, which this one is not).
TEST(VenueManager, AutosaveArmsItsTimerOnlyForAChange) {
  ManagerFixture f;
  ASSERT_EQ(f.manager->initialize(nullptr), kResultOk);
  f.newVenue();
  ASSERT_TRUE(f.manager->openVenue(f.manager->getCreatingItem()));
  f.now += VenueManager::kAutosaveMs;
  RunLoop::instance().runPasses(1);  // what making the venue armed
  ASSERT_FALSE(f.manager->isAutosaveArmed());
  const std::string file = f.venueFile();
  fs::remove(file);
  f.now += 60000;
  RunLoop::instance().runPasses(1);
  EXPECT_FALSE(f.manager->isAutosaveArmed());
  EXPECT_FALSE(fs::exists(file));

  auto root = makeObject<SpeakerRootComponent>(String("QV410"));
  IParameter* userSetting = nullptr;
  ParamContainer& params = root->getSpeaker()->getParams();
  for (int32_t i = 0; i < params.countParameters() && !userSetting; ++i)
    if (IParameter* p = params.getParameterAt(i); p->hasFlag(ParamFlags::kPublic) && p->hasFlag(ParamFlags::kStorable))
      userSetting = p;
  ASSERT_NE(userSetting, nullptr);
  struct Change {
    const char* what;
    std::function<void()> make;
    bool saved;
  };
  const Change changes[] = {
      {"a new room", [&f] { (void)f.venue().newRoom(false); }, true},
      {"a room's layout", [&f] { f.venue().roomAt(0)->setLastLayoutTicks(f.now); }, true},
      {"a speaker's setting", [&] { (void)root->paramChanged(userSetting); }, false},
  };
  for (const Change& change : changes) {
    change.make();
    EXPECT_TRUE(f.manager->isAutosaveArmed()) << change.what;
    f.now += VenueManager::kAutosaveMs - 1;
    RunLoop::instance().runPasses(1);
    EXPECT_FALSE(fs::exists(file)) << change.what;
    f.now += 1;
    RunLoop::instance().runPasses(1);
    EXPECT_EQ(fs::exists(file), change.saved) << change.what;
    EXPECT_FALSE(f.manager->isAutosaveArmed()) << change.what;
    fs::remove(file);
  }
  root->terminate();
  (void)f.manager->terminate();
}

// A change of a room's layout that the canvas shows (it rebuilds and stamps
// the room) is saved by the next autosave, and only within the autosave
// interval.
TEST(VenueManager, AutosaveWritesARoomLayoutChangeTheCanvasShowed) {
  ManagerFixture f;
  f.newVenue();
  ASSERT_TRUE(f.manager->openVenue(f.manager->getCreatingItem()));
  SpeakerRoom* room = f.venue().getActiveRoom();
  ASSERT_NE(room, nullptr);
  std::vector<ObjectReference<SpeakerPosition>> placed;
  for (const char* id : {"A", "B"}) {
    placed.push_back(makeObject<SpeakerPosition>());
    placed.back()->setSpeakerID(String(id));
    placed.back()->setLocation(placed.size() == 1 ? 0 : 120, 0);
    ASSERT_TRUE(static_cast<SpeakerGroup*>(room->getGroups().at(0))->addPosition(placed.back().get()));
  }
  const std::string file = f.venueFile();
  f.now += 10000;
  fs::remove(file);
  f.manager->autosave();
  ASSERT_FALSE(fs::exists(file));

  ViewOf<RoomEditView> canvas(Rect{0, 0, 400, 300});
  canvas.control->setRoom(room);
  f.now += 10000;
  ASSERT_TRUE(SpeakerRoomEditor(room).swapLocations(placed[0].get(), placed[1].get()));
  deliverPosted();  // the room's "changed" reaches the canvas
  EXPECT_EQ(room->getLastLayoutTicks(), f.now);
  f.now += VenueManager::kAutosaveMs - 1;
  f.manager->autosave();
  EXPECT_TRUE(fs::exists(file));
  fs::remove(file);
  f.now += 1;
  f.manager->autosave();
  EXPECT_FALSE(fs::exists(file));
  canvas.control->setRoom(nullptr);
}

TEST(VenueManager, DeletingTheCurrentVenueStartsANewOneThatIsNotSaved) {
  ManagerFixture f;
  f.venue().setVenueName(String("Hall"));
  f.manager->rebuildHistory();
  ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
  const std::string file = f.venueFile();
  f.manager->deleteVenue(f.entry(0));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "My New Venue");
  EXPECT_FALSE(f.property("hasHistory"));
  EXPECT_TRUE(f.files(f.venuesFolder()).empty());
}

TEST(VenueManager, OnlyVenueFilesAreListedEachOnce) {
  ManagerFixture f;
  writeFile(f.venuesFolder() + "/notes.txt", "x");
  writeFile(f.venuesFolder() + "/Hall_{A}.venue", R"({"venueName":"Hall","venueID":"{A}"})");
  writeFile(f.venuesFolder() + "/Hall_{B}.venue", R"({"venueName":"Hall","venueID":"{B}"})");
  f.manager->rebuildHistory();
  EXPECT_EQ(f.manager->getHistory()->countItems(), 2);
}

namespace {

// Runs work on a thread of its own with a deadline: work still waiting then
// (in the open of a FIFO below folder) is released by opening the other end
// of every FIFO there, and counts as a hang.
bool finishesInTime(const std::string& folder, const std::function<void()>& work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    work();
    done.set_value();
  });
  const bool inTime = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  std::vector<int> others;
  if (!inTime)
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_fifo()) others.push_back(::open(e.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  worker.join();
  for (int fd : others)
    if (fd >= 0) ::close(fd);
  return inTime;
}

/// A venue file's text with rooms empty rooms.
std::string venueWithRooms(int rooms) {
  std::string text = R"({"venueName":"Many","venueID":"{M}","rooms":[)";
  for (int i = 0; i < rooms; ++i) text += i ? ",{}" : "{}";
  return text + "]}";
}

}  // namespace

// A FIFO under a venue's or a summary's name neither holds the list (and
// with it the start) nor is listed; the venue beside it is.
TEST(VenueManager, AFifoInTheUserFoldersNeitherHoldsTheListNorIsListed) {
  ManagerFixture f;
  writeFile(f.venuesFolder() + "/Hall_{A}.venue", R"({"venueName":"Hall","venueID":"{A}","rooms":[{},{}]})");
  ASSERT_EQ(::mkfifo((f.venuesFolder() + "/Pipe_{P}.venue").c_str(), 0600), 0);
  fs::create_directories(f.cacheFolder());
  ASSERT_EQ(::mkfifo((f.cacheFolder() + "/Hall_{A}.venue.cache").c_str(), 0600), 0);
  Logger::instance().clearRecent();
  EXPECT_TRUE(finishesInTime(f.home.path(), [&] { f.manager->rebuildHistory(); }));
  ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
  EXPECT_EQ(toUtf8(f.entry(0)->getCacheItem().name), "Hall");  // from the venue file itself
  EXPECT_EQ(f.entry(0)->getCacheItem().numGroups, 2);
  EXPECT_TRUE(logged("Skipped \"" + f.venuesFolder() + "/Pipe_{P}.venue\": not a regular file"));
  EXPECT_TRUE(logged("Skipped \"" + f.cacheFolder() + "/Hall_{A}.venue.cache\": not a regular file"));
}

// A start writes no venue: what killed saves left in the user's folders is
// swept then, of the program's own name form and an hour old only.
TEST(VenueManager, TheStartSweepsAgedTemporariesOfKilledSaves) {
  ManagerFixture f;
  const std::string presets = fs::path(f.venuesFolder()).parent_path().string() + "/Presets/spk";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const std::vector<std::string> swept{
      f.venuesFolder() + "/.Gone_{G}.venue.dovrin-control-tmp-Ab12Cd",
      f.cacheFolder() + "/.Gone_{G}.venue.cache.dovrin-control-tmp-Ab12Cd",
      presets + "/.Warm.json.dovrin-control-tmp-Ab12Cd",
  };
  const std::vector<std::string> kept{
      f.venuesFolder() + "/.Gone_{G}.venue.backup",
      f.venuesFolder() + "/.Young_{Y}.venue.dovrin-control-tmp-Ab12Cd",
  };
  for (const std::string& path : swept) writeFile(path, std::string(1000, 'x'));
  for (const std::string& path : kept) writeFile(path, "kept");
  for (const std::string& path : swept) fs::last_write_time(path, old);
  fs::last_write_time(kept[0], old);
  ASSERT_EQ(f.manager->initialize(nullptr), kResultOk);
  for (const std::string& path : swept) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_EQ(readFile(path), "kept") << path;
  (void)f.manager->terminate();
}

// More rooms than a venue may hold: the file is refused whole at open (and
// said), never loaded in part; at the bound it opens whole and takes no
// further room.
TEST(VenueManager, AVenueWithMoreRoomsThanItMayHoldIsRefusedWhole) {
  ManagerFixture f;
  const std::string many = f.venuesFolder() + "/Many_{M}.venue";
  const std::string text = venueWithRooms(Venue::kMaxRooms + 1);
  writeFile(many, text);
  f.manager->rebuildHistory();
  ASSERT_EQ(f.manager->getHistory()->countItems(), 1);
  f.venue().setVenueName(String("Before"));
  Alert::clearAnswers();
  Logger::instance().clearRecent();
  EXPECT_FALSE(f.manager->openVenue(f.entry(0)));
  EXPECT_FALSE(f.manager->isShowingVenue());
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "Before");
  EXPECT_EQ(f.venue().countRooms(), 1);
  EXPECT_TRUE(logged("Load file \"" + many + "\" failed: it holds more than 1000 rooms"));
  EXPECT_NE(std::u16string(Alert::lastText()).find(u"more than 1000 rooms"), std::u16string::npos);
  EXPECT_EQ(readFile(many), text);
  // The stored rooms also never reach a venue by its own load.
  auto list = makeObject<Attributes>();
  ASSERT_TRUE(VenueFile::readAttributes(f.manager->getHistory()->getItem(0)->getUrl(), *list));
  Storage storage(*list);
  EXPECT_FALSE(f.venue().load(storage));
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "Before");

  writeFile(many, venueWithRooms(Venue::kMaxRooms));
  ASSERT_TRUE(f.manager->openVenue(f.entry(0)));
  EXPECT_EQ(f.venue().countRooms(), Venue::kMaxRooms);
  EXPECT_EQ(f.venue().newRoom(false), nullptr);
  EXPECT_EQ(f.venue().countRooms(), Venue::kMaxRooms);
}

// A venue that would be larger than the reader takes is not written (it
// could never be opened again), and neither is its summary: both files stay.
TEST(VenueManager, AVenueTooLargeToReadBackIsNotSavedNorItsSummary) {
  ManagerFixture f;
  f.venue().setVenueName(String("Hall"));
  const Url url = f.manager->venueUrl(f.venue());
  ASSERT_TRUE(f.manager->saveVenue(url, f.venue(), true));
  const std::string venueBefore = readFile(f.venueFile());
  const std::string cacheBefore = readFile(f.cacheFile());
  const std::string half(static_cast<size_t>(VenueFile::kMaxFileBytes / 2 + 1), 't');
  f.venue().roomAt(0)->setTitle(String(half.c_str()));
  (void)f.venue().newRoom(false)->setTitle(String(half.c_str()));
  Logger::instance().clearRecent();
  EXPECT_FALSE(f.manager->saveVenue(url, f.venue(), true));
  EXPECT_EQ(readFile(f.venueFile()), venueBefore);
  EXPECT_EQ(readFile(f.cacheFile()), cacheBefore);
  EXPECT_TRUE(logged("Save file \"" + f.venueFile() + "\" failed: it would be larger than 16 MiB"));
  EXPECT_EQ(f.files(f.venuesFolder()).size(), 1u);
}

// However long its name, a venue is saved: its file name leaves room for the
// summary's name and for the temporary file each is written through.
TEST(VenueManager, AVenueWithAVeryLongNameIsSaved) {
  std::string accented;
  for (int i = 0; i < 150; ++i) accented += "\xc3\xa9";  // two bytes each
  for (const std::string& name : {std::string(300, 'n'), accented}) {
    ManagerFixture f;
    f.venue().setVenueName(String(name.c_str(), TextEncoding::UTF8));
    EXPECT_TRUE(f.manager->saveVenue(f.manager->venueUrl(f.venue()), f.venue(), true)) << name;
    const std::vector<std::string> venues = f.files(f.venuesFolder());
    const std::vector<std::string> caches = f.files(f.cacheFolder());
    ASSERT_EQ(venues.size(), 1u) << name;
    ASSERT_EQ(caches.size(), 1u) << name;
    EXPECT_EQ(caches[0], venues[0] + ".cache");
    EXPECT_LE(caches[0].size(), FileReplacer::kMaxTargetNameBytes);
  }
}

// A name cut to fit keeps the identifier: two venues whose names share a
// prefix longer than the cut still get a file each, and both are listed.
TEST(VenueManager, TwoVenuesOfTheSameLongNamePrefixKeepTwoFiles) {
  std::string accented;
  for (int i = 0; i < 110; ++i) accented += "\xc3\xa9";  // 220 bytes
  for (const std::string& prefix : {std::string(220, 'n'), accented}) {
    ManagerFixture f;
    std::vector<std::string> ids;
    for (const char* end : {" one", " two"}) {
      ASSERT_TRUE(f.manager->createVenue(String((prefix + end).c_str(), TextEncoding::UTF8)));
      ids.push_back(toUtf8(f.venue().getVenueID()));
    }
    const std::vector<std::string> venues = f.files(f.venuesFolder());
    ASSERT_EQ(venues.size(), 2u);
    for (const std::string& file : venues) {
      EXPECT_LE(file.size() + sizeof(".cache") - 1, FileReplacer::kMaxTargetNameBytes) << file;
      // The name is cut between characters, before "_<id>.venue".
      const size_t mark = file.rfind('_');
      ASSERT_NE(mark, std::string::npos) << file;
      EXPECT_EQ(prefix.compare(0, mark, file, 0, mark), 0) << file;
      EXPECT_EQ(mark % (prefix[0] == 'n' ? 1 : 2), 0u) << file;
    }
    ASSERT_EQ(f.manager->getHistory()->countItems(), 2);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < 2; ++i) {
      VenueCacheItem summary;
      ASSERT_TRUE(f.manager->loadCacheItem(summary, f.entry(i)->getUrl()));
      listed.push_back(toUtf8(summary.id));
    }
    std::sort(listed.begin(), listed.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(listed, ids);
  }
}
