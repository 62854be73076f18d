// Until a venue is open, the main window's room area shows the start choice:
// the stored venues newest first and "New venue", the newest highlighted;
// the arrow keys move the highlight and Return opens it, after which the
// room canvas takes the area and the head names the venue. "New venue"
// there asks the name, and Cancel makes none. The venues are the history's
// entry forms, and a file that cannot be read is never the one highlighted.

#include "program/forms/startchoiceview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "persistence/urls/url.h"
#include "platform/gui/alert.h"
#include "platform/gui/items/iitemmodel.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/views/inputrouter.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/files/filelocation.h"
#include "program/forms/historylistitemview.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/programforms.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/venue.h"
#include "tests/program/formtesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/testhome.h"

namespace {

/// The venue name that the choice at index shows ("" for "New venue").
std::string nameAt(VenueManager& manager, const StartChoiceView& start, int32_t index) {
  const int32_t item = start.historyIndexOf(index);
  return item < 0 ? std::string() : toUtf8(manager.getHistory()->getItem(item)->getCacheItem().name);
}

/// Sets the venue file of the venue named name back by hoursAgo.
void writtenHoursAgo(VenueManager& manager, const char* name, int hoursAgo) {
  for (int32_t i = 0, n = manager.getHistory()->countItems(); i < n; ++i) {
    VenueHistoryItem* item = manager.getHistory()->getItem(i);
    if (toUtf8(item->getCacheItem().name) != name) continue;
    FileLocation location;
    Url::toLocation(item->getUrl(), location);
    std::string path;
    ASSERT_TRUE(location.toPosixPath(path));
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
  }
}

bool pressKey(INativeView* view, int32_t code) {
  KeyEvent key(KeyEvent::kKeyDown, code, 0, 0);
  return InputRouter::routeKey(NativeView::from(view), key, nullptr);
}

bool isChild(INativeView* parent, INativeView* child) {
  for (int32_t i = 0, n = parent->countChildren(); i < n; ++i)
    if (parent->getChild(i) == child) return true;
  return false;
}

}  // namespace

TEST(StartChoice, ListsTheNewestVenueFirstHighlightedAndReturnOpensWhatTheArrowsChose) {
  TestHome home{"start-choice"};
  Alert::clearAnswers();
  AnswerScript::instance().clear();
  {
    auto manager = makeObject<VenueManager>();
    {
      auto* none = new StartChoiceView(Rect{0, 0, 500, 400}, manager.get());
      INativeView* shown = UserControl::handOverNativeView(none);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(none->countChoices(), 1) << "nothing stored: only \"New venue\"";
      EXPECT_TRUE(drawsText(shown, "There are no recently closed venues available."));
      shown->release();
    }
    for (const char* name : {"Old Hall", "Middle Hall", "New Hall"}) ASSERT_TRUE(manager->createVenue(String(name)));
    manager->setShowVenue(false);  // back at the start, as a new run begins
    writtenHoursAgo(*manager, "Old Hall", 1);
    writtenHoursAgo(*manager, "Middle Hall", 3);
    writtenHoursAgo(*manager, "New Hall", 2);  // the times the list was read at are not the order made

    auto* window = new MainWindowView(Rect{0, 0, MainWindowView::kListWidth + 520, 680}, nullptr, manager.get());
    INativeView* view = UserControl::handOverNativeView(window);
    ASSERT_NE(view, nullptr);
    StartChoiceView* start = window->getStartChoice();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(isChild(view, window->getCanvas())) << "no room shows before a venue is open";
    EXPECT_TRUE(drawsText(view, "Choose a venue"));
    ASSERT_EQ(start->countChoices(), 4);
    EXPECT_EQ(nameAt(*manager, *start, 0), "Old Hall");
    EXPECT_EQ(nameAt(*manager, *start, 1), "New Hall");
    EXPECT_EQ(nameAt(*manager, *start, 2), "Middle Hall");
    EXPECT_EQ(start->historyIndexOf(3), -1) << "\"New venue\" comes last";
    EXPECT_TRUE(drawsText(start->getNativeView(), "New venue"));
    EXPECT_EQ(start->getHighlighted(), 0);

    // The arrows stop at either end; the window hands them on from wherever the keys arrive.
    EXPECT_TRUE(pressKey(view, KeyEvent::kUp));
    EXPECT_EQ(start->getHighlighted(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pressKey(view, KeyEvent::kDown));
    EXPECT_EQ(start->getHighlighted(), 3);
    // "New venue" canceled: nothing opens, nothing is written.
    const int32_t stored = manager->getHistory()->countItems();
    EXPECT_TRUE(pressKey(view, KeyEvent::kReturn));
    EXPECT_TRUE(AnswerScript::instance().wasAsked("enterText: New Venue: Name of the new venue:"));
    EXPECT_FALSE(manager->isShowingVenue());
    EXPECT_EQ(manager->getHistory()->countItems(), stored);

    EXPECT_TRUE(pressKey(view, KeyEvent::kUp));
    EXPECT_TRUE(pressKey(view, KeyEvent::kUp));
    EXPECT_EQ(start->getHighlighted(), 1);
    EXPECT_TRUE(pressKey(view, KeyEvent::kReturn));
    EXPECT_TRUE(manager->isShowingVenue());
    EXPECT_EQ(toUtf8(manager->getActiveVenue()->getVenueName()), "New Hall");
    EXPECT_EQ(window->getStartChoice(), nullptr);
    EXPECT_TRUE(isChild(view, window->getCanvas()));
    EXPECT_TRUE(drawsText(view, "Venue: New Hall"));
    EXPECT_FALSE(pressKey(view, KeyEvent::kDown)) << "the keys are no longer the start choice's";

    // Back at the start page, the choice is there again.
    manager->setShowVenue(false);
    EXPECT_NE(window->getStartChoice(), nullptr);
    EXPECT_FALSE(isChild(view, window->getCanvas()));
    view->release();
    (void)manager->terminate();
  }
  AnswerScript::instance().clear();
  deliverPosted();
}

TEST(StartChoice, HighlightsTheNewestReadableVenueAndShowsEachAsTheHistorysEntryForm) {
  TestHome home{"start-choice-readable"};
  Alert::clearAnswers();
  AnswerScript::instance().clear();
  ProgramForms::registerForms();
  {
    auto manager = makeObject<VenueManager>();
    FileLocation folder;
    Url::toLocation(manager->getVenuesFolder(), folder);
    std::string path;
    ASSERT_TRUE(folder.toPosixPath(path));
    std::filesystem::create_directories(path);
    std::ofstream(path + "/Broken_{0}.venue") << "{ not a venue";
    manager->rebuildHistory();
    {
      // Only a file that cannot be read: "New venue" is the choice.
      auto* start = new StartChoiceView(Rect{0, 0, 500, 400}, manager.get());
      INativeView* view = UserControl::handOverNativeView(start);
      ASSERT_NE(view, nullptr);
      ASSERT_EQ(start->countChoices(), 2);
      EXPECT_EQ(start->getHighlighted(), 1);
      view->release();
    }
    for (const char* name : {"Old Hall", "New Hall"}) ASSERT_TRUE(manager->createVenue(String(name)));
    manager->setShowVenue(false);
    writtenHoursAgo(*manager, "Old Hall", 3);
    writtenHoursAgo(*manager, "New Hall", 2);  // the unreadable file is the newest

    auto* start = new StartChoiceView(Rect{0, 0, 500, 400}, manager.get());
    INativeView* view = UserControl::handOverNativeView(start);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(start->countChoices(), 4);
    EXPECT_EQ(nameAt(*manager, *start, 0), "") << "the unreadable file, newest, comes first";
    EXPECT_EQ(nameAt(*manager, *start, 1), "New Hall");
    EXPECT_EQ(start->getHighlighted(), 1);
    EXPECT_TRUE(treeDrawsText(view, "Broken_{0}.venue   cannot be read"));

    // Each venue's choice is the program's entry form for the entry the model hands out.
    auto model = queryReference<IItemModel>(manager->getHistory()->asUnknown());
    ASSERT_NE(model, nullptr);
    const HistoryEntryViews& entries = start->getEntryViews();
    ASSERT_EQ(entries.count(), 3);
    for (int32_t i = 0; i < entries.count(); ++i) {
      auto* form = dynamic_cast<HistoryListItemView*>(entries.viewAt(i)->getUserControl());
      ASSERT_NE(form, nullptr) << i;
      auto object = ObjectReference<IUnknown>::adopt(model->getItemObject(ItemIndex(start->historyIndexOf(i))));
      EXPECT_EQ(form->getItem(), unknownCast<VenueHistoryItem>(object.get())) << i;
      Rect frame;
      entries.viewAt(i)->getSize(frame);
      EXPECT_EQ(frame, start->choiceRect(i));
    }

    EXPECT_TRUE(start->handleKey(KeyEvent::kReturn));
    EXPECT_TRUE(manager->isShowingVenue());
    EXPECT_EQ(toUtf8(manager->getActiveVenue()->getVenueName()), "New Hall");
    view->release();
    (void)manager->terminate();
  }
  AnswerScript::instance().clear();
  deliverPosted();
}
