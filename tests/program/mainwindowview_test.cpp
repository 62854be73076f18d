// The main window's head without a display: "Group settings" switches the
// active room's group inspector window, "Wi-Fi setup" opens and closes its
// window, and every button reads whole; the rooms' tabs switch, rename and
// close rooms, "New room" asks the room's name, and a renamed room keeps its
// name when the venue is opened again by the next run's manager. At every
// size from the smallest up, the panes fill the window without a gap and
// every button lies inside it.

#include "program/forms/mainwindowview.h"

#include <gtest/gtest.h>

#include "core/object/guardedreference.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/system/kernel/signalhandler.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/programforms.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/venuepanelview.h"
#include "program/forms/wifisetupform.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "speakers/wifi/networksetupmanager.h"
#include "tests/program/formtesting.h"
#include "tests/support/pumpuntilquiet.h"
#include "tests/support/testhome.h"

namespace {

void deliver() { pumpUntilQuiet(SignalHandler::instance()); }

/// Whether inner lies inside outer.
bool inside(const Rect& inner, const Rect& outer) {
  return !inner.isEmpty() && inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

/// The rectangle of child (a direct child of parent) in parent's coordinates.
Rect sizeOf(NativeView* parent, int32_t child) {
  Rect r;
  if (child < parent->countChildren()) parent->getChild(child)->getSize(r);
  return r;
}

bool isOn(SpeakerRoom* room, const char* name) {
  Variant v;
  IParameter* p = room->findParameter(CString(name));
  return p && p->getValue(v).asBool();
}

}  // namespace

TEST(MainWindowButtons, OpenAndCloseTheGroupSettingsOfTheActiveRoomAndTheWifiSetup) {
  TestHome home{"main-window-buttons"};
  AnswerScript::instance().clear();
  Alert::clearAnswers();
  FormWindows::instance().closeAll();
  ProgramForms::registerForms();
  (void)GroupInspector::instance();  // made before the venues at start-up
  {
    auto manager = makeObject<VenueManager>();
    Venue* venue = manager->getActiveVenue();
    ASSERT_NE(venue, nullptr);
    auto* window = new MainWindowView(Rect{0, 0, MainWindowView::kListWidth + 520, 680}, venue);
    INativeView* view = UserControl::handOverNativeView(window);
    ASSERT_NE(view, nullptr);
    for (const char* label : {"Group settings", "Wi-Fi setup", "New room"})
      EXPECT_TRUE(drawsText(view, label)) << label;

    SpeakerRoom* room = venue->getActiveRoom();
    ASSERT_NE(room, nullptr);
    venue->setActiveRoom(room);  // as a venue shown does
    clickAt(*window, middleOf(window->groupSettingsRect()));
    deliver();
    EXPECT_TRUE(isOn(room, SpeakerRoom::kViewGroupInspectorParam));
    EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
    // The window shows that room's group.
    EXPECT_EQ(GroupInspector::instance()->getInspectedRoom(), room);
    clickAt(*window, middleOf(window->groupSettingsRect()));
    deliver();
    EXPECT_FALSE(isOn(room, SpeakerRoom::kViewGroupInspectorParam));
    EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));

    // Closed from its title bar, the window opens again with one press.
    clickAt(*window, middleOf(window->groupSettingsRect()));
    FormWindows::instance().closeWindow(SpeakerRoom::kGroupInspectorForm);
    clickAt(*window, middleOf(window->groupSettingsRect()));
    deliver();
    EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
    EXPECT_TRUE(isOn(room, SpeakerRoom::kViewGroupInspectorParam));
    clickAt(*window, middleOf(window->groupSettingsRect()));
    EXPECT_FALSE(FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));

    clickAt(*window, middleOf(window->wifiSetupRect()));
    EXPECT_TRUE(FormWindows::instance().isOpen(WifiSetupForm::kForm));
    clickAt(*window, middleOf(window->wifiSetupRect()));
    EXPECT_FALSE(FormWindows::instance().isOpen(WifiSetupForm::kForm));

    view->release();
    (void)manager->terminate();
  }
  FormWindows::instance().closeAll();
  if (NetworkSetupManager* setup = NetworkSetupManager::peekInstance()) {
    (void)setup->terminate();
    if (RuntimeEnvironment::instance().removeChild(setup)) setup->release();
  }
  GroupInspector::instance()->setInspectedRoom(nullptr);
  deliver();
}

namespace {

std::string titleOf(SpeakerRoom* room) { return room ? toUtf8(room->getTitle()) : std::string("(none)"); }

}  // namespace

TEST(MainWindowRooms, TabsSwitchRenameAndCloseRoomsAndNewRoomAsksItsName) {
  TestHome home{"main-window-rooms"};
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  Alert::clearAnswers();
  {
    auto manager = makeObject<VenueManager>();
    ASSERT_TRUE(manager->createVenue(String("Hall")));
    Venue* venue = manager->getActiveVenue();
    auto* window = new MainWindowView(Rect{0, 0, MainWindowView::kListWidth + 520, 680}, nullptr, manager.get());
    INativeView* view = UserControl::handOverNativeView(window);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(drawsText(view, "Venue: Hall"));

    // Canceled: no room is made.
    clickAt(*window, middleOf(window->newRoomRect()));
    EXPECT_TRUE(script.wasAsked("enterText: New Room: Name of the new room:"));
    EXPECT_EQ(venue->countRooms(), 1);

    script.pushText("enterText", "Stage Left");
    clickAt(*window, middleOf(window->newRoomRect()));
    ASSERT_EQ(venue->countRooms(), 2);
    EXPECT_EQ(titleOf(venue->getActiveRoom()), "Stage Left");
    EXPECT_TRUE(drawsText(view, "Stage Left"));
    EXPECT_TRUE(drawsText(view, SpeakerRoom::kNewGroupTitle)) << "every room has its tab";

    // A tab shows its room; the active room's tab renames it.
    clickAt(*window, middleOf(window->tabRect(0)));
    EXPECT_EQ(venue->getActiveRoom(), venue->roomAt(0));
    script.pushText("enterText", "Front");
    clickAt(*window, middleOf(window->tabRect(0)));
    EXPECT_TRUE(script.wasAsked("enterText: Rename Room: New name of the room:"));
    EXPECT_EQ(titleOf(venue->roomAt(0)), "Front");
    String shown;
    venue->roomAt(0)->getRoomTitleParam()->toString(shown);
    EXPECT_EQ(toUtf8(shown), "Front") << "the group's name follows";

    // Closing the room that is not active leaves the active one.
    clickAt(*window, middleOf(window->tabCloseRect(1)));
    ASSERT_EQ(venue->countRooms(), 1);
    EXPECT_EQ(titleOf(venue->getActiveRoom()), "Front");
    view->release();
    (void)manager->terminate();  // as at quit
  }
  {
    auto manager = makeObject<VenueManager>();  // the next start
    manager->rebuildHistory();
    ASSERT_EQ(manager->getHistory()->countItems(), 1);
    ASSERT_TRUE(manager->openVenue(manager->getHistory()->getItem(0)));
    EXPECT_EQ(titleOf(manager->getActiveVenue()->getActiveRoom()), "Front");
    (void)manager->terminate();
  }
  script.clear();
  deliver();
}

TEST(MainWindowLayout, ThePanesFillEverySizeAndEveryButtonLiesInside) {
  TestHome home{"main-window-layout"};
  FormWindows::instance().closeAll();
  ProgramForms::registerForms();
  (void)GroupInspector::instance();
  {
    auto manager = makeObject<VenueManager>();
    Venue* venue = manager->getActiveVenue();
    ASSERT_NE(venue, nullptr);
    auto* window = new MainWindowView(Rect{0, 0, MainWindowView::kWidth, MainWindowView::kHeight}, venue);
    NativeView* view = NativeView::from(UserControl::handOverNativeView(window));
    ASSERT_NE(view, nullptr);
    VariantValue least;
    ASSERT_TRUE(view->getProperty(INativeView::kMinimumSize, least));
    EXPECT_EQ(least.intValue, int64_t{MainWindowView::kMinHeight} << 32 | MainWindowView::kMinWidth);
    ASSERT_EQ(view->countChildren(), 3);                              // the list, the venue strip, the canvas
    EXPECT_EQ(window->listRect().right, MainWindowView::kListWidth);  // at the first size
    EXPECT_EQ(window->venuesRect().getHeight(), MainWindowView::kVenuesHeight);

    const struct {
      int32_t width, height;
    } sizes[] = {{MainWindowView::kMinWidth, MainWindowView::kMinHeight},
                 {1024, 610},  // a window of 1024 x 640 under its menu bar
                 {MainWindowView::kWidth, MainWindowView::kHeight},
                 {1600, 1000},
                 {2400, 1400}};
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      view->setSize(Rect{0, 0, size.width, size.height});
      const Rect client{0, 0, size.width, size.height};
      // The list above the venue strip on the left, the canvas under the
      // head on the right: together the whole window.
      const Rect list = window->listRect(), venues = window->venuesRect(), canvas = window->canvasRect();
      EXPECT_EQ(sizeOf(view, 0), list);
      EXPECT_EQ(sizeOf(view, 1), venues);
      EXPECT_EQ(sizeOf(view, 2), canvas);
      EXPECT_EQ(list.top, 0);
      EXPECT_EQ(list.bottom, venues.top);
      EXPECT_EQ(venues.bottom, size.height);
      EXPECT_EQ(list.right, canvas.left);
      EXPECT_EQ(venues.right, canvas.left);
      EXPECT_EQ(canvas.right, size.width);
      EXPECT_GE(list.getWidth(), MainWindowView::kMinListWidth);
      EXPECT_GE(list.getHeight(),
                SpeakerListView::kHeadHeight + 5 * SpeakerListView::kRowHeight);  // five rows at least
      // Every button inside the window, the head's three side by side.
      for (const Rect& button : {window->wifiSetupRect(), window->groupSettingsRect(), window->newRoomRect()})
        EXPECT_TRUE(inside(button, Rect{canvas.left, 0, client.right, MainWindowView::kHeadHeight}));
      EXPECT_LE(window->wifiSetupRect().right, window->groupSettingsRect().left);
      EXPECT_LE(window->groupSettingsRect().right, window->newRoomRect().left);
      auto* listView = dynamic_cast<SpeakerListView*>(NativeView::from(view->getChild(0))->getUserControl());
      auto* strip = dynamic_cast<VenuePanelView*>(NativeView::from(view->getChild(1))->getUserControl());
      ASSERT_NE(listView, nullptr);
      ASSERT_NE(strip, nullptr);
      const Rect listClient{0, 0, list.getWidth(), list.getHeight()};
      EXPECT_TRUE(inside(listView->buttonRect(0), listClient));
      EXPECT_TRUE(inside(listView->meterRect(0), listClient));
      EXPECT_LE(listView->marksRect(0).right, listView->meterRect(0).left);
      EXPECT_GE(listView->marksRect(0).left, 12 + 3 * 40);  // model, serial and host keep room
      const Rect stripClient{0, 0, venues.getWidth(), venues.getHeight()};
      for (const Rect& button : {strip->newVenueRect(), strip->renameRect(), strip->deleteRect()})
        EXPECT_TRUE(inside(button, stripClient));

      // Every pixel painted: a bitmap starts transparent, so a pixel left
      // out keeps an alpha of 0.
      auto bitmap = adoptReference(ViewRenderer::renderToBitmap(view, 1.f));
      ASSERT_NE(bitmap, nullptr);
      int32_t unpainted = 0;
      for (int32_t y = 0; y < size.height; y += 3)
        for (int32_t x = 0; x < size.width; x += 3) unpainted += (pixelOf(bitmap.get(), x, y) >> 24) == 0xFF ? 0 : 1;
      EXPECT_EQ(unpainted, 0);
    }
    view->release();
    (void)manager->terminate();
  }
  FormWindows::instance().closeAll();
  GroupInspector::instance()->setInspectedRoom(nullptr);
  deliver();
}

// The window watches its venue without keeping it: a venue freed under it
// (nothing signalled) reads as none, and the window still draws, its title
// naming no venue.
TEST(MainWindowVenue, AVenueFreedUnderTheWindowReadsAsNone) {
  TestHome home{"main-window-venue"};
  auto venue = makeObject<Venue>();
  auto* window = new MainWindowView(Rect{0, 0, MainWindowView::kWidth, MainWindowView::kHeight}, venue.get());
  auto view = adoptReference(UserControl::handOverNativeView(window));
  ASSERT_NE(view, nullptr);
  GuardedReference<Venue> watch(venue.get());
  venue = nullptr;
  ASSERT_EQ(watch.get(), nullptr) << "something else kept the venue";
  EXPECT_TRUE(drawsText(view.get(), "Venue: ")) << "the title names no venue";
}
