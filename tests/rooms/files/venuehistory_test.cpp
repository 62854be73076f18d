// The start page's list of stored venues: summaries from cache files or
// venue files, the popup, rename and delete.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/systemclock.h"
#include "remote/network/networkitemcollection.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"
#include "tests/rooms/venuefiles.h"
#include "tests/support/testhome.h"

namespace fs = std::filesystem;

namespace {

// Path of the setting the live-speaker test watches. It stores a venue while the value is 6.0 and
// then sets the speaker to 0.0, so a 6.0 seen later could only have come out of the file.
constexpr const char* kGain = "line/ch1/eq/eqgain1";

// A null parameter reads as an empty string, so a name that lookup does not find fails a
// comparison with real text instead of crashing the test.
std::string text(IParameter* p) {
  Variant v;
  return p ? toUtf8(p->getValue(v).asString()) : std::string();
}

// A manager in a home directory of its own. Member order matters: home is declared first, so it
// exists before the manager is made and outlives it.
struct HistoryFixture {
  TestHome home{"history"};
  ObjectReference<VenueManager> manager = makeObject<VenueManager>();
  // The body runs before the members are destroyed, so the manager is released and posted messages
  // are delivered while the home still exists.
  ~HistoryFixture() {
    manager = nullptr;
    deliverPosted();
  }
  Venue& venue() const { return *manager->getActiveVenue(); }
  std::string venues() const { return pathOf(manager->getVenuesFolder()); }
  std::string cache() const { return pathOf(manager->getCacheFolder()); }
  VenueHistoryItem* entry(int32_t index) const { return manager->getHistory()->getItem(index); }
  int32_t count() const { return manager->getHistory()->countItems(); }
  /// Stores a venue named name with rooms rooms and speakers placed in the
  /// first; answers its file.
  std::string store(const char* name, int rooms, int speakers) {
    // A venue made this way starts without rooms, unlike the manager's active venue, which starts
    // with one. The rooms made here are therefore the whole count: store("Hall", 3, 0) opens with
    // exactly 3.
    auto v = makeObject<Venue>();
    v->setVenueName(String(name));
    for (int r = 0; r < rooms; ++r) (void)v->newRoom(false);
    // Speakers need at least one room, because room 0 is used unchecked. The identifiers differ,
    // SN-0, SN-1 and so on, and all positions go into that room's first group.
    for (int s = 0; s < speakers; ++s) {
      auto p = makeObject<SpeakerPosition>();
      p->setSpeakerID(String(("SN-" + std::to_string(s)).c_str()));
      (void)static_cast<SpeakerGroup*>(v->roomAt(0)->getGroups().at(0))->addPosition(p.get());
    }
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. The path is returned even when the save failed.
    EXPECT_TRUE(manager->saveVenue(manager->venueUrl(*v), *v, true));
    return pathOf(manager->venueUrl(*v));
  }
  // A failed ASSERT here leaves only this helper; the test that called it goes on.
  void command(VenueHistoryItem* item, const char* name) {
    CommandMsg c;
    c.category = CString("File");
    c.name = CString(name);
    ASSERT_TRUE(item->interpretCommand(c));
  }
  IParameter* param(VenueHistoryItem* item, const char* name) const { return item->getParams().lookup(name); }
};

}  // namespace

// The venue file holds just "{}", so the name and both counts can come from nowhere but the cache
// file.
TEST(VenueHistory, EntriesShowTheSummaryOfTheCacheFile) {
  struct Case {
    int groups, speakers;
    const char* groupsText;
    const char* speakersText;
  };
  // Zero is worded differently in the two texts, "0 Group" but "0 Speakers", so the counts 0, 1
  // and 2 are each spelled out for both.
  for (const Case& c : {Case{1, 1, "1 Group", "1 Speaker"}, Case{0, 0, "0 Group", "0 Speakers"},
                        Case{2, 2, "2 Groups", "2 Speakers"}}) {
    // A new fixture for each case gives it an empty home, which keeps the count of entries at 1.
    HistoryFixture f;
    writeFile(f.venues() + "/Hall_{A}.venue", "{}");
    // A summary is found by the venue's full file name with ".cache" appended, extension included.
    writeFile(f.cache() + "/Hall_{A}.venue.cache", "{\"numGroups\":" + std::to_string(c.groups) + ",\"numSpeakers\":" +
                                                       std::to_string(c.speakers) + ",\"name\":\"Hall\"}");
    f.manager->rebuildHistory();
    ASSERT_EQ(f.count(), 1);
    VenueHistoryItem* item = f.entry(0);
    EXPECT_EQ(text(f.param(item, "name")), "Hall");
    EXPECT_EQ(text(f.param(item, "groups")), c.groupsText);
    EXPECT_EQ(text(f.param(item, "speakers")), c.speakersText);
    EXPECT_TRUE(item->getCacheItem().id.isEmpty());  // the cache file has no "id"
  }
}

TEST(VenueHistory, WithoutItsCacheFileAVenueIsSummedUpFromItsVenueFile) {
  HistoryFixture f;
  const std::string file = f.store("Hall", 2, 3);
  // Saving wrote a summary too. With its folder gone, the counts must come from the venue file: 2
  // rooms give "2 Groups", 3 positions give "3 Speakers".
  fs::remove_all(f.cache());
  f.manager->rebuildHistory();
  ASSERT_EQ(f.count(), 1);
  EXPECT_EQ(text(f.param(f.entry(0), "name")), "Hall");
  EXPECT_EQ(text(f.param(f.entry(0), "groups")), "2 Groups");
  EXPECT_EQ(text(f.param(f.entry(0), "speakers")), "3 Speakers");
  EXPECT_FALSE(fs::exists(f.cache()));  // not repaired here
}

// Listing and renaming read the venue file's summary only: a live speaker
// that a stored venue places keeps its own settings.
TEST(VenueHistory, ListingAndRenamingLeaveLiveSpeakersAlone) {
  LiveSpeakers live;
  HistoryFixture f;
  SpeakerNetworkItem* a = live.add("A");
  SpeakerNetworkManager* network = SpeakerNetworkManager::instance();
  ASSERT_TRUE(network->getCollection()->insertItem(a, -1));
  paramAt(a->getSpeakerComponent(), kGain)->setValue(Variant(6.0), false);
  {
    auto stored = makeObject<Venue>();
    stored->setVenueName(String("Other"));
    (void)stored->newRoom(false);
    auto p = LiveSpeakers::place(a);
    (void)static_cast<SpeakerGroup*>(stored->roomAt(0)->getGroups().at(0))->addPosition(p.get());
    ASSERT_TRUE(f.manager->saveVenue(f.manager->venueUrl(*stored), *stored, true));
    // The position lets go of the live speaker, so after this block only the stored identifier and
    // settings in the file connect the two.
    p->setSpeaker(nullptr, false);
  }
  // The live value now differs from the stored 6.0. Had both stayed equal, applying the stored
  // settings by mistake would go unnoticed.
  paramAt(a->getSpeakerComponent(), kGain)->setValue(Variant(0.0), false);
  // Without the summary the listing has to read the venue file itself, which is where the
  // speaker's stored settings are.
  fs::remove_all(f.cache());

  f.manager->rebuildHistory();
  ASSERT_EQ(f.count(), 1);
  EXPECT_EQ(text(f.param(f.entry(0), "speakers")), "1 Speaker");
  f.param(f.entry(0), "name")->fromString(String("Renamed"), true);
  EXPECT_DOUBLE_EQ(numberAt(a->getSpeakerComponent(), kGain), 0.0);
  EXPECT_EQ(f.venue().findRoomForItem(a), nullptr);
  (void)network->getCollection()->removeItem(a);
}

TEST(VenueHistory, RenameMovesBothFilesAndTheFileHoldsTheNewName) {
  HistoryFixture f;
  f.store("Old", 1, 1);
  f.manager->rebuildHistory();
  ASSERT_EQ(f.count(), 1);
  VenueHistoryItem* item = f.entry(0);
  // The identifier and the old path are taken before the rename: the identifier stays in the new
  // file name, while getUrl() answers the new path afterwards.
  const std::string id = toUtf8(item->getCacheItem().id);
  const std::string before = pathOf(item->getUrl());
  f.param(item, "name")->fromString(String("Hall"), true);
  const std::string after = f.venues() + "/Hall_" + id + ".venue";
  EXPECT_EQ(pathOf(item->getUrl()), after);
  EXPECT_FALSE(fs::exists(before));
  EXPECT_FALSE(fs::exists(f.cache() + "/" + fs::path(before).filename().string() + ".cache"));
  EXPECT_NE(readFile(after).find("\"Hall\""), std::string::npos) << readFile(after);
  EXPECT_EQ(readFile(after).find("\"Old\""), std::string::npos) << readFile(after);
  EXPECT_NE(readFile(f.cache() + "/Hall_" + id + ".venue.cache").find("\"Hall\""), std::string::npos);
  EXPECT_EQ(toUtf8(item->getCacheItem().name), "Hall");

  // The same name again changes no file.
  const auto stamp = fs::last_write_time(after);
  f.param(item, "name")->fromString(String("Hall"), true);
  EXPECT_EQ(fs::last_write_time(after), stamp);
  // Only underscores once made legal: "My New Venue".
  f.param(item, "name")->fromString(String("///"), true);
  EXPECT_TRUE(fs::exists(f.venues() + "/My New Venue_" + id + ".venue"));
  EXPECT_EQ(text(f.param(item, "name")), "My New Venue");
}

// A file whose name does not follow its content is renamed from where it
// is, not from the name its content would give.
TEST(VenueHistory, RenameMovesFromTheEntrysOwnFile) {
  HistoryFixture f;
  const std::string odd = f.venues() + "/copied by hand.venue";
  writeFile(odd, R"({"venueName":"Hall","venueID":"{B}","rooms":[]})");
  const std::string other = f.store("Hall", 1, 0);  // another venue under the name Hall gives
  (void)other;
  // This file has the very name that the odd file's content gives, Hall_{B}.venue. A rename that
  // worked out its source from name and identifier would move this one instead; "keep" tells the
  // two apart.
  writeFile(f.venues() + "/Hall_{B}.venue", R"({"venueName":"Hall","venueID":"{B}","comments":"keep"})");
  f.manager->rebuildHistory();
  VenueHistoryItem* item = nullptr;
  // All three entries are named Hall, so the one wanted can be told only by its path.
  for (int32_t i = 0; i < f.count(); ++i)
    if (pathOf(f.entry(i)->getUrl()) == odd) item = f.entry(i);
  ASSERT_NE(item, nullptr);
  f.param(item, "name")->fromString(String("Moved"), true);
  EXPECT_FALSE(fs::exists(odd));
  EXPECT_TRUE(fs::exists(f.venues() + "/Moved_{B}.venue"));
  EXPECT_NE(readFile(f.venues() + "/Hall_{B}.venue").find("keep"), std::string::npos);
}

TEST(VenueHistory, RenamingTheCurrentVenueStartsANewOne) {
  HistoryFixture f;
  f.venue().setVenueName(String("Hall"));
  (void)f.venue().newRoom(false);
  // The test never saves the venue itself: rebuilding the history stores the changed active venue
  // before listing it, hence one entry.
  f.manager->rebuildHistory();
  ASSERT_EQ(f.count(), 1);
  f.param(f.entry(0), "name")->fromString(String("Stage"), true);
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "My New Venue");
  f.manager->rebuildHistory();
  // Still one entry: the new active venue is untouched, so this rebuild does not store it.
  ASSERT_EQ(f.count(), 1);
  EXPECT_EQ(text(f.param(f.entry(0), "name")), "Stage");
  // The active venue's own first room plus the one added above.
  EXPECT_EQ(text(f.param(f.entry(0), "groups")), "2 Groups");
}

TEST(VenueHistory, ThePopupDeletesOnlyTheVenueBeingCreated) {
  HistoryFixture f;
  const std::string stored = f.store("Hall", 1, 0);
  f.manager->rebuildHistory();
  VenueHistoryItem* item = f.entry(0);
  f.param(item, "editVenue")->setValue(Variant(1), true);
  EXPECT_EQ(f.manager->getInspectorItem(), item);

  // A venue is being created meanwhile; closing the stored one's popup
  // keeps the stored one.
  CommandMsg c;
  c.category = CString("File");
  c.name = CString("New");
  // "New" writes the venue's file at once, so there are now two files and the manager is in its
  // creating state while the stored venue's popup is still open.
  ASSERT_TRUE(f.manager->interpretCommand(c));
  VenueHistoryItem* creating = f.manager->getCreatingItem();
  const std::string created = pathOf(creating->getUrl());
  ASSERT_TRUE(fs::exists(created));
  // What decides is which entry the popup belongs to, not whether some venue is being created at
  // the time.
  f.param(item, "closeVenueEditor")->setValue(Variant(1), true);
  EXPECT_TRUE(fs::exists(stored));
  // "Cancel" of the new one removes it.
  f.command(creating, "CancelNewVenue");
  EXPECT_FALSE(fs::exists(created));
  EXPECT_TRUE(fs::exists(stored));
}

TEST(VenueHistory, DeleteAsksFirst) {
  HistoryFixture f;
  const std::string stored = f.store("Hall", 1, 0);
  f.manager->rebuildHistory();
  VenueHistoryItem* item = f.entry(0);
  IParameter* prompt = f.param(item, "promptDeleteConfirm");
  // "Delete" only raises the prompt to 1 and "DeleteCancel" puts it back to 0; the file goes with
  // "DeleteConfirm" alone.
  f.command(item, "Delete");
  EXPECT_EQ(text(prompt), "");
  Variant v;
  EXPECT_EQ(prompt->getValue(v).asInt64(), 1);
  f.command(item, "DeleteCancel");
  EXPECT_EQ(prompt->getValue(v).asInt64(), 0);
  EXPECT_TRUE(fs::exists(stored));
  // The entry leaves the list together with its file, so item is not used after this.
  f.command(item, "DeleteConfirm");
  EXPECT_FALSE(fs::exists(stored));
  EXPECT_EQ(f.count(), 0);
}

TEST(VenueHistory, AClickOpensTheEntryAndOneBeyondTheListDoesNothing) {
  HistoryFixture f;
  f.store("Hall", 3, 0);
  f.manager->rebuildHistory();
  EXPECT_FALSE(f.manager->getHistory()->openItem(5));
  EXPECT_TRUE(f.manager->getHistory()->openItem(0));
  // The active venue starts with one room, so 3 shows that the stored venue was really loaded.
  EXPECT_EQ(f.venue().countRooms(), 3);
  EXPECT_TRUE(f.manager->isShowingVenue());
}

// A rename onto the file name of another venue file replaces nothing: it is
// refused and said, and the entry keeps its file and its name.
TEST(VenueHistory, ARenameOntoAnotherVenuesFileIsRefused) {
  HistoryFixture f;
  const std::string copy = f.venues() + "/copied by hand.venue";
  const std::string copyText = R"({"venueName":"Old","venueID":"{B}","rooms":[]})";
  writeFile(copy, copyText);
  // Renaming the copy from Old to Hall keeps its identifier {B} and so leads to exactly this path.
  const std::string taken = f.venues() + "/Hall_{B}.venue";
  const std::string takenText = R"({"venueName":"Hall","venueID":"{B}","comments":"keep"})";
  writeFile(taken, takenText);
  const std::string takenCache = f.cache() + "/Hall_{B}.venue.cache";
  // The counts 7 and 3 deliberately match nothing in the venue file, so a summary written anew
  // would differ from this text.
  const std::string takenCacheText = R"({"name":"Hall","id":"{B}","numGroups":7,"numSpeakers":3})";
  writeFile(takenCache, takenCacheText);
  f.manager->rebuildHistory();
  VenueHistoryItem* item = nullptr;
  for (int32_t i = 0; i < f.count(); ++i)
    if (pathOf(f.entry(i)->getUrl()) == copy) item = f.entry(i);
  ASSERT_NE(item, nullptr);
  // Cleared after the rebuild, so that the alert and the log line checked below stem from the
  // rename.
  Alert::clearAnswers();
  Logger::instance().clearRecent();
  f.param(item, "name")->fromString(String("Hall"), true);
  EXPECT_EQ(readFile(taken), takenText);
  EXPECT_EQ(readFile(takenCache), takenCacheText);
  EXPECT_EQ(readFile(copy), copyText);
  EXPECT_EQ(pathOf(item->getUrl()), copy);
  EXPECT_EQ(text(f.param(item, "name")), "Old");
  bool said = false;
  for (const LogEvent& e : Logger::instance().recentEvents())
    said = said || std::string(e.message.begin(), e.message.end()) ==
                       "Rename failed: the venue file \"" + taken + "\" exists already";
  EXPECT_TRUE(said);
  EXPECT_NE(std::u16string(Alert::lastText()).find(u"Rename failed"), std::u16string::npos);
}

// A list view shows the stored venues through the list's item model: one
// row per entry, each row's object the entry, a click on a row opens it.
TEST(VenueHistory, AListViewShowsTheEntriesThroughTheItemModelAndOpensTheOneClicked) {
  HistoryFixture f;
  f.store("Hall", 3, 0);
  f.store("Yard", 1, 0);
  f.manager->rebuildHistory();
  VenueHistoryItemCollection* list = f.manager->getHistory();
  auto model = queryReference<IItemModel>(static_cast<IObject*>(list));
  ASSERT_NE(model, nullptr);
  ItemView* view = ItemView::create(Rect{0, 0, 200, 100});
  ASSERT_NE(view, nullptr);
  view->setModel(model.get());
  EXPECT_EQ(model->getItemCount(), 2);
  for (int32_t row = 0; row < 2; ++row) {
    // getItemObject hands over a reference, which adopt takes without adding another.
    auto object = ObjectReference<IUnknown>::adopt(model->getItemObject(ItemIndex(row)));
    EXPECT_EQ(object.get(), static_cast<IObject*>(f.entry(row))) << row;
  }
  // One past the last of two rows, one before the first, and an index of the object kind instead
  // of a plain row.
  for (ItemIndex outside : {ItemIndex(2), ItemIndex(-1), ItemIndex(ItemIndex::kObject, 0)}) {
    EXPECT_EQ(model->getItemObject(outside), nullptr);
    EXPECT_FALSE(model->openItem(outside));
  }
  // The test does not rely on the order of the list, so it looks up which of the two rows is Hall.
  const int32_t hall = toUtf8(f.entry(0)->getCacheItem().name) == "Hall" ? 0 : 1;
  EXPECT_TRUE(model->openItem(ItemIndex(hall)));
  EXPECT_EQ(toUtf8(f.venue().getVenueName()), "Hall");
  EXPECT_EQ(f.venue().countRooms(), 3);
  // The view gives up the model before it is released itself and before the fixture ends the list.
  view->setModel(nullptr);
  view->getNativeView()->release();
}

// The list makes the forms of its entries: the form asked for, with the
// entry as its controller; a form nobody entered makes nothing.
TEST(VenueHistory, TheListMakesAnEntrysFormWithTheEntryAsController) {
  HistoryFixture f;
  f.store("Hall", 1, 0);
  f.manager->rebuildHistory();
  IUnknown* controlled = nullptr;
  FormFactory::instance().registerControlledForm("Test/HistoryListItem", [&](IUnknown* controller) {
    controlled = controller;
    return new NativeView;
  });
  Variant entry;
  entry.setObject(static_cast<IObject*>(f.entry(0)));
  VenueHistoryItemCollection* list = f.manager->getHistory();
  auto made =
      ObjectReference<IUnknown>::adopt(list->createView(CString("Test/HistoryListItem"), entry, Rect{0, 0, 180, 22}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(controlled, static_cast<IObject*>(f.entry(0)));
  auto native = queryReference<INativeView>(made.get());
  ASSERT_NE(native, nullptr);
  Rect frame;
  native->getSize(frame);
  // The form was made without a size, so this frame is the rectangle passed to createView.
  EXPECT_EQ(frame, (Rect{0, 0, 180, 22}));
  EXPECT_EQ(list->createView(CString("Test/NoSuchForm"), entry, Rect{}), nullptr);
  // The factory outlives this test and the registered function refers to the local controlled, so
  // it is replaced by an empty one before that variable goes.
  FormFactory::instance().registerControlledForm("Test/HistoryListItem", {});
}
