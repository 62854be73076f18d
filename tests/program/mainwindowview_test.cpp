// The main window's head buttons without a display: "Group settings"
// switches the active room's group inspector window, "Wi-Fi setup" opens
// and closes its window, and every button reads whole.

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
