// The main window's head without a display: "Group settings" switches the
// active room's group inspector window, "Wi-Fi setup" opens and closes its
// window, and every button reads whole; the rooms' tabs switch, rename and
// close rooms, "New room" asks the room's name, and a renamed room keeps its
// name when the venue is opened again by the next run's manager.

#include "program/forms/mainwindowview.h"

#include <gtest/gtest.h>

#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/system/kernel/signalhandler.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/programforms.h"
#include "program/forms/wifisetupform.h"
#include "rooms/groupinspector.h"
#include "rooms/speakerroom.h"
#include "rooms/venue.h"
#include "rooms/venuehistoryitem.h"
#include "rooms/venuehistoryitemcollection.h"
#include "rooms/venuemanager.h"
#include "speakers/wifi/networksetupmanager.h"
#include "tests/program/formtesting.h"
#include "tests/support/testhome.h"

namespace {

void deliver() {
  for (int round = 0; round < 16 && SignalHandler::instance().pump() > 0; ++round) {
  }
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
    EXPECT_TRUE(isOn(room, "viewGroupInspector"));
    EXPECT_TRUE(FormWindows::instance().isOpen(GroupInspectorForm::kForm));
    // The window shows that room's group.
    EXPECT_EQ(GroupInspector::instance()->getInspectedRoom(), room);
    clickAt(*window, middleOf(window->groupSettingsRect()));
    deliver();
    EXPECT_FALSE(isOn(room, "viewGroupInspector"));
    EXPECT_FALSE(FormWindows::instance().isOpen(GroupInspectorForm::kForm));

    // Closed from its title bar, the window opens again with one press.
    clickAt(*window, middleOf(window->groupSettingsRect()));
    FormWindows::instance().closeWindow(GroupInspectorForm::kForm);
    clickAt(*window, middleOf(window->groupSettingsRect()));
    deliver();
    EXPECT_TRUE(FormWindows::instance().isOpen(GroupInspectorForm::kForm));
    EXPECT_TRUE(isOn(room, "viewGroupInspector"));
    clickAt(*window, middleOf(window->groupSettingsRect()));
    EXPECT_FALSE(FormWindows::instance().isOpen(GroupInspectorForm::kForm));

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

std::string utf8(const String& s) { return std::string(CString(s, TextEncoding::UTF8).str()); }

std::string titleOf(SpeakerRoom* room) { return room ? utf8(room->getTitle()) : std::string("(none)"); }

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
    EXPECT_TRUE(drawsText(view, SpeakerRoom::kNewRoomTitle)) << "every room has its tab";

    // A tab shows its room; the active room's tab renames it.
    clickAt(*window, middleOf(window->tabRect(0)));
    EXPECT_EQ(venue->getActiveRoom(), venue->roomAt(0));
    script.pushText("enterText", "Front");
    clickAt(*window, middleOf(window->tabRect(0)));
    EXPECT_TRUE(script.wasAsked("enterText: Rename Room: New name of the room:"));
    EXPECT_EQ(titleOf(venue->roomAt(0)), "Front");
    String shown;
    venue->roomAt(0)->getRoomTitleParam()->toString(shown);
    EXPECT_EQ(utf8(shown), "Front") << "the group's name follows";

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
