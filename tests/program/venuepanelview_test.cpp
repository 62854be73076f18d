// The main window's venue strip: "New venue" keeps the venue left behind on
// disk, and a click on its row brings it back.

#include "program/forms/venuepanelview.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/cstring.h"
#include "params/components/commandmsg.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/mouseevent.h"
#include "rooms/venue.h"
#include "rooms/venuehistoryitem.h"
#include "rooms/venuehistoryitemcollection.h"
#include "rooms/venuemanager.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/testhome.h"

namespace {

std::string utf8(const String& s) { return std::string(CString(s, TextEncoding::UTF8).str()); }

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
    if (utf8(value) == name) return i;
  }
  return -1;
}

TEST(VenuePanel, NewVenueKeepsTheOldOneListedAndItsRowReopensIt) {
  TestHome home{"venue-panel"};
  Alert::clearAnswers();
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

    ASSERT_TRUE(click(*panel, panel->newVenueRect()));
    EXPECT_EQ(utf8(venue.getVenueName()), VenueManager::kNewVenueName);
    EXPECT_EQ(venue.countRooms(), 1);
    const int32_t row = rowNamed(*manager, "Stage One");
    ASSERT_GE(row, 0) << "the venue left behind is listed";
    EXPECT_EQ(panel->rowAt(Point{10, panel->rowRect(row).top + 2}), row);

    ASSERT_TRUE(click(*panel, panel->rowRect(row)));
    EXPECT_EQ(utf8(venue.getVenueName()), "Stage One");
    EXPECT_EQ(venue.countRooms(), 2);
    EXPECT_TRUE(manager->isShowingVenue());
    EXPECT_GE(rowNamed(*manager, VenueManager::kNewVenueName), 0) << "the new venue is kept too";
    view->release();
    (void)manager->terminate();
  }
  deliverPosted();
}

}  // namespace
