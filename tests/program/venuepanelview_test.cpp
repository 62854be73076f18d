// The main window's venue strip: "New venue" asks the new venue's name (Cancel
// makes none and writes no file) and keeps the venue left behind on disk,
// and a click on its row brings it back; the open venue's row counts what it
// holds now, and an unreadable file's row says so; the selected venue is
// renamed and deleted after asking, and deleting the open one says which
// venue is open now; each row is the history's entry form; a long list
// scrolls with the wheel, also over an entry; a manager and venue freed
// under the strip read as none.

#include "program/forms/venuepanelview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/object/guardedreference.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "params/components/commandmsg.h"
#include "persistence/urls/url.h"
#include "platform/gui/alert.h"
#include "platform/gui/items/iitemmodel.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/files/filelibrary.h"
#include "program/forms/historylistitemview.h"
#include "program/forms/programforms.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/model/venue.h"
#include "tests/program/formtesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/testhome.h"

namespace {

bool click(VenuePanelView& panel, const Rect& r) {
  MouseEvent press;
  press.keys = MouseEvent::kPrimaryButton;
  press.where = Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return panel.onMouseDown(press);
}

/// The history row whose name is name, or -1.
int32_t rowNamed(VenueManager& manager, const char* name) {
  VenueHistoryItemCollection* history = manager.getHistory();
  for (int32_t i = 0, n = history->countItems(); i < n; ++i) {
    String value;
    if (IParameter* p = history->getItem(i)->getParams().lookup("name")) p->toString(value);
    if (toUtf8(value) == name) return i;
  }
  return -1;
}

bool fileExists(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  return GetFileSystem()->fileExists(location);
}

/// The files in the manager's "Venues" folder.
int countVenueFiles(const VenueManager& manager) {
  FileLocation location;
  Url::toLocation(manager.getVenuesFolder(), location);
  std::string path;
  std::error_code ec;
  int count = 0;
  if (location.toPosixPath(path))
    for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      ++count;
  return count;
}

/// The row text of the history item at row.
std::string rowText(VenueManager& manager, int32_t row) {
  return row >= 0 ? toUtf8(manager.getHistory()->getItem(row)->describe()) : std::string();
}

TEST(VenuePanel, NewVenueAsksItsNameKeepsTheOldOneListedAndItsRowReopensIt) {
  TestHome home{"venue-panel"};
  Alert::clearAnswers();
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  {
    auto manager = makeObject<VenueManager>();
    Venue& venue = *manager->getActiveVenue();
    venue.setVenueName(String("Stage One"));
    CommandMsg newRoom;  // a second room: the stored venue differs from a new one
    newRoom.category = CString("File");
    newRoom.name = CString("New");
    ASSERT_TRUE(venue.interpretCommand(newRoom));
    ASSERT_EQ(venue.countRooms(), 2);

    auto* panel = new VenuePanelView(Rect{0, 0, 600, 150}, manager.get());
    INativeView* view = UserControl::handOverNativeView(panel);  // owns the panel
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(click(*panel, panel->rowRect(0)));  // no stored venue yet: nothing to open

    // Canceled: no venue is made, and no file is written.
    EXPECT_TRUE(click(*panel, panel->newVenueRect()));
    EXPECT_TRUE(script.wasAsked("enterText: New Venue: Name of the new venue:"));
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Stage One");
    EXPECT_EQ(venue.countRooms(), 2);
    EXPECT_EQ(countVenueFiles(*manager), 0);

    script.pushText("enterText", "Hall B");
    ASSERT_TRUE(click(*panel, panel->newVenueRect()));
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Hall B");
    EXPECT_EQ(venue.countRooms(), 1);
    EXPECT_TRUE(manager->isShowingVenue());
    EXPECT_EQ(panel->getSelectedRow(), rowNamed(*manager, "Hall B")) << "stored at once, though still empty";
    const int32_t row = rowNamed(*manager, "Stage One");
    ASSERT_GE(row, 0) << "the venue left behind is listed";
    EXPECT_EQ(panel->rowAt(Point{10, panel->rowRect(row).top + 2}), row);

    ASSERT_TRUE(click(*panel, panel->rowRect(row)));
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Stage One");
    EXPECT_EQ(venue.countRooms(), 2);
    EXPECT_TRUE(manager->isShowingVenue());
    EXPECT_GE(rowNamed(*manager, "Hall B"), 0) << "the new venue is kept too";
    view->release();
    (void)manager->terminate();
  }
  script.clear();
  deliverPosted();
}

/// Stores a venue named name (with a second room, so it differs from a new
/// one) by leaving it through "New venue".
void storeVenue(VenueManager& manager, VenuePanelView& panel, const char* name) {
  AnswerScript::instance().pushText("enterText", std::string(name) + " next");
  Venue& venue = *manager.getActiveVenue();
  venue.setVenueName(String(name));
  CommandMsg newRoom;
  newRoom.category = CString("File");
  newRoom.name = CString("New");
  ASSERT_TRUE(venue.interpretCommand(newRoom));
  ASSERT_TRUE(click(panel, panel.newVenueRect()));
  ASSERT_GE(rowNamed(manager, name), 0);
}

TEST(VenuePanel, TheSelectedVenueIsRenamedThroughTheTextEntryAndDeletedOnlyOnYes) {
  TestHome home{"venue-panel-edit"};
  Alert::clearAnswers();
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  {
    auto manager = makeObject<VenueManager>();
    auto* panel = new VenuePanelView(Rect{0, 0, 600, 200}, manager.get());
    INativeView* view = UserControl::handOverNativeView(panel);
    ASSERT_NE(view, nullptr);
    Venue& venue = *manager->getActiveVenue();

    // Nothing stored, nothing open that is stored: nothing to rename or delete, and nobody is asked.
    EXPECT_EQ(panel->getSelectedRow(), -1);
    EXPECT_TRUE(click(*panel, panel->renameRect()));
    EXPECT_TRUE(click(*panel, panel->deleteRect()));
    EXPECT_TRUE(script.asked().empty());

    storeVenue(*manager, *panel, "Stage One");
    storeVenue(*manager, *panel, "Hall B");
    ASSERT_TRUE(click(*panel, panel->rowRect(rowNamed(*manager, "Stage One"))));  // opens it, selects it
    ASSERT_EQ(toUtf8(venue.getVenueName()), "Stage One");
    EXPECT_EQ(panel->getSelectedRow(), rowNamed(*manager, "Stage One"));

    // Canceled (no text given): the venue keeps its name and stays open.
    EXPECT_FALSE(panel->renameSelected());
    EXPECT_TRUE(script.wasAsked("enterText: Rename Venue: New name of the venue:"));
    EXPECT_GE(rowNamed(*manager, "Stage One"), 0);
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Stage One");

    // Confirmed: the files move to the new name, and the venue open while renamed is open again.
    script.pushText("enterText", "Main Stage");
    const Url oldFile = manager->venueUrl(venue);
    ASSERT_TRUE(click(*panel, panel->renameRect()));
    EXPECT_EQ(rowNamed(*manager, "Stage One"), -1);
    const int32_t renamed = rowNamed(*manager, "Main Stage");
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(panel->getSelectedRow(), renamed);
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Main Stage");
    EXPECT_EQ(venue.countRooms(), 2);
    EXPECT_FALSE(fileExists(oldFile));

    // Delete answered No: kept. Yes: its file goes, and the open venue with it.
    const Url file = manager->getHistory()->getItem(renamed)->getUrl();
    Alert::pushAnswer(1);
    EXPECT_FALSE(panel->deleteSelected());
    EXPECT_NE(std::u16string(Alert::lastText().c_str()).find(u"Main Stage"), std::u16string::npos);
    EXPECT_GE(rowNamed(*manager, "Main Stage"), 0);
    EXPECT_TRUE(fileExists(file));
    Alert::pushAnswer(0);
    ASSERT_TRUE(click(*panel, panel->deleteRect()));
    EXPECT_EQ(rowNamed(*manager, "Main Stage"), -1);
    EXPECT_FALSE(fileExists(file));
    EXPECT_EQ(toUtf8(venue.getVenueName()), VenueManager::kNewVenueName);
    EXPECT_EQ(Alert::lastText(), u"The venue \"Main Stage\" was deleted. The venue open now is \"My New Venue\".");
    EXPECT_GE(rowNamed(*manager, "Hall B"), 0) << "the other venue is untouched";

    // The row clicked is the one acted on.
    ASSERT_TRUE(click(*panel, panel->rowRect(rowNamed(*manager, "Hall B"))));
    script.pushText("enterText", "Hall C");
    EXPECT_TRUE(panel->renameSelected());
    EXPECT_GE(rowNamed(*manager, "Hall C"), 0);
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Hall C");
    view->release();
    (void)manager->terminate();
  }
  Alert::clearAnswers();
  script.clear();
  deliverPosted();
}

TEST(VenuePanel, TheOpenVenuesRowCountsWhatItHoldsNowAndAnUnreadableFileSaysSo) {
  TestHome home{"venue-panel-counts"};
  Alert::clearAnswers();
  {
    auto manager = makeObject<VenueManager>();
    Venue& venue = *manager->getActiveVenue();
    venue.setVenueName(String("Stage One"));
    SpeakerRoom* room = venue.newRoom(true);
    ASSERT_NE(room, nullptr);
    auto* group = static_cast<SpeakerGroup*>(room->getGroups().at(0));
    auto position = makeObject<SpeakerPosition>();
    position->setSpeakerID(String("SN-1"));
    ASSERT_TRUE(group->addPosition(position.get()));
    manager->rebuildHistory();  // stored with its speaker

    auto* panel = new VenuePanelView(Rect{0, 0, 600, 200}, manager.get());
    INativeView* view = UserControl::handOverNativeView(panel);
    ASSERT_NE(view, nullptr);
    const int32_t row = rowNamed(*manager, "Stage One");
    EXPECT_EQ(rowText(*manager, row), "Stage One   1 Speaker, 2 Groups");

    // Taken out of the room: the row says so before any save, and the strip is drawn again.
    const int32_t drawn = NativeView::from(view)->countInvalidations();
    ASSERT_TRUE(SpeakerRoomEditor(room).removePosition(group, position.get()));
    deliverPosted();
    EXPECT_EQ(rowText(*manager, row), "Stage One   0 Speakers, 2 Groups");
    EXPECT_GT(NativeView::from(view)->countInvalidations(), drawn);

    // A file that cannot be read is listed under its file name.
    FileLocation folder;
    Url::toLocation(manager->getVenuesFolder(), folder);
    std::string path;
    ASSERT_TRUE(folder.toPosixPath(path));
    std::ofstream(path + "/Broken_{0}.venue") << "{ not a venue";
    manager->rebuildHistory();
    int32_t broken = -1;
    for (int32_t i = 0, n = manager->getHistory()->countItems(); i < n; ++i)
      if (rowText(*manager, i) == "Broken_{0}.venue   cannot be read") broken = i;
    ASSERT_GE(broken, 0);

    // Clicked, it opens nothing but is selected; deleted, the open venue stays, and nothing more is said.
    EXPECT_TRUE(click(*panel, panel->rowRect(broken)));
    EXPECT_EQ(panel->getSelectedRow(), broken);
    Alert::pushAnswer(0);
    ASSERT_TRUE(panel->deleteSelected());
    EXPECT_EQ(Alert::lastText().rfind(u"Delete the venue", 0), 0u) << "only the question was shown";
    EXPECT_EQ(toUtf8(venue.getVenueName()), "Stage One");
    view->release();
    (void)manager->terminate();
  }
  deliverPosted();
}

TEST(VenuePanel, TheWheelScrollsAListThatOverflowsARowAtATime) {
  TestHome home{"venue-panel-wheel"};
  Alert::clearAnswers();
  AnswerScript::instance().clear();
  {
    auto manager = makeObject<VenueManager>();
    // Room for two rows below the head line.
    auto* panel = new VenuePanelView(Rect{0, 0, 600, VenuePanelView::kHeadHeight + 2 + 2 * VenuePanelView::kRowHeight},
                                     manager.get());
    INativeView* view = UserControl::handOverNativeView(panel);
    ASSERT_NE(view, nullptr);
    WheelEvent down(Point{20, 40}, WheelEvent::kDown), up(Point{20, 40}, WheelEvent::kUp);
    storeVenue(*manager, *panel, "One");
    EXPECT_FALSE(panel->onWheel(down)) << "a list that fits leaves the wheel to others";
    storeVenue(*manager, *panel, "Two");
    storeVenue(*manager, *panel, "Three");
    storeVenue(*manager, *panel, "Four");
    const int32_t rows = manager->getHistory()->countItems();
    ASSERT_GE(rows, 4);

    EXPECT_TRUE(panel->onWheel(down));
    EXPECT_EQ(panel->getFirstRow(), 1);
    EXPECT_EQ(panel->rowAt(Point{10, panel->rowRect(1).top + 2}), 1);
    EXPECT_EQ(panel->rowAt(Point{10, VenuePanelView::kHeadHeight - 4}), -1) << "row 0 is under the head line";
    for (int32_t i = 0; i < rows; ++i) EXPECT_TRUE(panel->onWheel(down));
    EXPECT_EQ(panel->getFirstRow(), rows - 2) << "the last row stays at the bottom";
    // A click on the first row shown opens what it shows.
    const int32_t shown = panel->rowAt(Point{10, VenuePanelView::kHeadHeight + 4});
    ASSERT_EQ(shown, rows - 2);
    const std::string name = [&] {
      String value;
      manager->getHistory()->getItem(shown)->getParams().lookup("name")->toString(value);
      return toUtf8(value);
    }();
    ASSERT_TRUE(click(*panel, panel->rowRect(shown)));
    EXPECT_EQ(toUtf8(manager->getActiveVenue()->getVenueName()), name);
    for (int32_t i = 0; i < rows; ++i) EXPECT_TRUE(panel->onWheel(up));
    EXPECT_EQ(panel->getFirstRow(), 0);
    view->release();
    (void)manager->terminate();
  }
  deliverPosted();
}

TEST(VenuePanel, EachRowIsTheHistorysEntryFormAndTheWheelOverAnEntryScrollsTheStrip) {
  TestHome home{"venue-panel-entries"};
  Alert::clearAnswers();
  AnswerScript::instance().clear();
  ProgramForms::registerForms();
  {
    auto manager = makeObject<VenueManager>();
    // Room for two rows below the head line.
    auto* panel = new VenuePanelView(Rect{0, 0, 600, VenuePanelView::kHeadHeight + 2 + 2 * VenuePanelView::kRowHeight},
                                     manager.get());
    INativeView* view = UserControl::handOverNativeView(panel);
    ASSERT_NE(view, nullptr);
    for (const char* name : {"One", "Two", "Three"}) storeVenue(*manager, *panel, name);
    auto model = queryReference<IItemModel>(manager->getHistory()->asUnknown());
    ASSERT_NE(model, nullptr);
    const int32_t rows = model->getItemCount();
    const HistoryEntryViews& entries = panel->getEntryViews();
    ASSERT_EQ(entries.count(), rows);
    for (int32_t i = 0; i < rows; ++i) {
      NativeView* entry = entries.viewAt(i);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->getParentView(), view);
      auto* form = dynamic_cast<HistoryListItemView*>(entry->getUserControl());
      ASSERT_NE(form, nullptr) << "row " << i << " is the program's entry form";
      auto object = ObjectReference<IUnknown>::adopt(model->getItemObject(ItemIndex(i)));
      EXPECT_EQ(form->getItem(), unknownCast<VenueHistoryItem>(object.get())) << i;
      Rect frame;
      entry->getSize(frame);
      EXPECT_EQ(frame, panel->rowRect(i));
    }
    EXPECT_TRUE(treeDrawsText(view, rowText(*manager, 0)));

    // The display hands the wheel to the entry under the pointer: the strip scrolls.
    WheelEvent down(Point{10, 5}, WheelEvent::kDown);
    EXPECT_TRUE(entries.viewAt(1)->sendEvent(down));
    EXPECT_EQ(panel->getFirstRow(), 1);
    Rect frame;
    entries.viewAt(0)->getSize(frame);
    EXPECT_TRUE(frame.isEmpty()) << "the row scrolled past is hidden, not drawn over the head line";
    entries.viewAt(1)->getSize(frame);
    EXPECT_EQ(frame, panel->rowRect(1));
    EXPECT_EQ(frame.top, VenuePanelView::kHeadHeight + 2);
    view->release();
    (void)manager->terminate();
  }
  AnswerScript::instance().clear();
  deliverPosted();
}

TEST(VenuePanel, AManagerAndVenueFreedUnderThePanelReadAsNone) {
  TestHome home{"venue-panel-freed"};
  ProgramForms::registerForms();
  auto manager = makeObject<VenueManager>();
  auto* panel = new VenuePanelView(Rect{0, 0, 600, 150}, manager.get());
  auto view = adoptReference(UserControl::handOverNativeView(panel));
  ASSERT_NE(view, nullptr);
  AnswerScript::instance().clear();
  storeVenue(*manager, *panel, "One");
  ASSERT_GE(panel->getSelectedRow(), 0);
  ASSERT_TRUE(treeDrawsText(view.get(), "One   0 Speakers, 2 Groups"));
  GuardedReference<Venue> watch(manager->getActiveVenue());
  (void)manager->terminate();
  manager = nullptr;  // the venue goes with its manager, without a word to the panel
  ASSERT_EQ(watch.get(), nullptr) << "something else kept the venue";
  EXPECT_EQ(panel->getSelectedRow(), -1);
  EXPECT_FALSE(click(*panel, panel->rowRect(0)));
  EXPECT_FALSE(treeDrawsText(view.get(), "One   0 Speakers, 2 Groups")) << "an entry whose venue is gone draws nothing";
  // Letting go of what it watched reaches neither (the sanitizer reports a
  // freed object read).
  view = nullptr;
  AnswerScript::instance().clear();
  deliverPosted();
}

}  // namespace
