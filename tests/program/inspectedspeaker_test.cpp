// Which speaker is inspected has one answer, the speaker inspector's focus
// item: the list's "Inspect" button sets it, a speaker opened for editing
// (selected alone) takes it, and the inspector window and the firmware
// form ask it. Opening and remaking the window never selects a speaker:
// a deselected speaker's identify light ("wink") stays off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/signalhandler.h"
#include "program/forms/firmwareform.h"
#include "program/forms/inspectorform.h"
#include "program/forms/speakerlistview.h"
#include "rooms/inspectors/speakerinspector.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/program/formtesting.h"
#include "tests/remote/fakenetwork.h"
#include "tests/speakers/listedspeaker.h"

namespace {

void pump() {
  while (SignalHandler::instance().pump() > 0) {
  }
}

/// Speakers A and B on the list of a manager on an in-process network,
/// the list's view, and the process-wide speaker inspector following the
/// manager.
class InspectedSpeaker : public ::testing::Test {
 protected:
  void SetUp() override {
    FormWindows::instance().closeAll();
    manager = makeObject<SpeakerNetworkManager>(&network, &network);
    a = addListedSpeaker(*manager, "KR7", "A", 0x300);
    b = addListedSpeaker(*manager, "KR7", "B", 0x301);
    ASSERT_TRUE(a && b);
    inspector = SpeakerInspector::instance();
    ASSERT_NE(inspector, nullptr);
    inspector->followNetwork(manager.get());
    list = new SpeakerListView(Rect{0, 0, 700, 200}, manager.get());
    view = adoptReference(NativeView::from(UserControl::handOverNativeView(list)));
    ASSERT_NE(view, nullptr);
    pump();
  }
  void TearDown() override {
    FormWindows::instance().closeAll();
    view = nullptr;
    inspector->followNetwork(nullptr);
    while (manager->countSpeakerItems() > 0) manager->removeItem(manager->getSpeakerItem(0));
    manager = nullptr;
    pump();
  }
  /// A press on row's "Inspect" button, or on the row itself.
  void press(int32_t row, bool button) {
    const Rect r = list->buttonRect(row);
    clickAt(*list, button ? Point{r.left + 3, r.top + 3}
                          : Point{20, SpeakerListView::kHeadHeight + row * SpeakerListView::kRowHeight + 5});
    pump();
  }
  /// The head of the inspector window made now, as the window manager
  /// makes it.
  std::string windowHead() {
    auto form = adoptReference(UserControl::handOverNativeView(InspectorForm::create()));
    pump();
    for (const std::string& text : drawnTexts(form.get()))
      if (text.rfind("Inspector", 0) == 0) return text;
    return "<none>";
  }
  /// The "wink" values sent to the device of serial since the last call.
  std::vector<double> winksSent(const char* serial) {
    std::vector<double> out;
    SpeakerNetworkItem* item = manager->findItemBySpeakerId(String(serial));
    for (const FakeNetwork::Sent& s : network.sent) {
      if (s.code() != Korvalis::ZEL::kPacketVP) continue;
      const auto& packet = s.as<Korvalis::ZEL::ParamValuePacket>();
      if (std::string(packet.path).find("wink") != std::string::npos && item &&
          packet.header.receiver == item->getSpeakerRoot()->getServerId())
        out.push_back(packet.value);
    }
    network.sent.clear();
    return out;
  }

  FakeNetwork network;
  ObjectReference<SpeakerNetworkManager> manager;
  SpeakerNetworkItem* a = nullptr;  // lent: the manager's list holds them
  SpeakerNetworkItem* b = nullptr;
  SpeakerInspector* inspector = nullptr;  // lent: the runtime root holds it
  SpeakerListView* list = nullptr;        // lent: its native view holds it
  ObjectReference<NativeView> view;
};

}  // namespace

TEST_F(InspectedSpeaker, TheWindowShowsTheInspectorsSpeakerAndLeavesADeselectedOneDark) {
  // "Inspect" on B focuses B without selecting it.
  press(1, true);
  EXPECT_EQ(inspector->getFocusItem(), b);
  EXPECT_FALSE(b->isSelected());
  EXPECT_EQ(windowHead(), "Inspector - KR7 B");

  // A opened for editing: selected alone, then the inspector opens on it
  // (10 ms later). The window shows A, the speaker that winks, and the
  // focus stays on A.
  FormWindows::instance().closeWindow("Inspector");
  a->findParameterByTag(SpeakerNetworkItem::kEditSpeakerProps)->setValue(Variant(1), true);
  ASSERT_TRUE(RunLoop::instance().runUntil([] { return FormWindows::instance().isOpen("Inspector"); }, 2000));
  EXPECT_TRUE(a->isSelected());
  EXPECT_EQ(windowHead(), "Inspector - KR7 A");
  EXPECT_EQ(inspector->getFocusItem(), a);

  // Deselected, A's light goes off and stays off while its inspector is
  // remade and asked for again.
  (void)winksSent("A");
  press(0, false);
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(windowHead(), "Inspector - KR7 A");
  press(0, true);
  EXPECT_EQ(windowHead(), "Inspector - KR7 A");
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(winksSent("A"), std::vector<double>{0.0});
}

// An inspector window's "Firmware update" acts on the speaker the window
// shows, even after another speaker was selected (and so focused) since.
TEST_F(InspectedSpeaker, AWindowsFirmwareButtonActsOnItsOwnSpeaker) {
  press(0, true);
  InspectorForm* form = InspectorForm::create();
  auto formView = adoptReference(UserControl::handOverNativeView(form));
  ASSERT_NE(formView, nullptr);
  press(1, false);
  ASSERT_EQ(inspector->getFocusItem(), b);

  const Rect button = InspectorForm::firmwareButtonRect();
  EXPECT_TRUE(form->onMouseDown(
      MouseEvent(MouseEvent::kPressed, Point{button.left + 4, button.top + 4}, MouseEvent::kPrimaryButton)));
  EXPECT_TRUE(FormWindows::instance().isOpen(FirmwareForm::kForm));
  EXPECT_EQ(inspector->getFocusItem(), a);
  auto page = adoptReference(FirmwareForm::make());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(drawsText(page.get(), "Firmware - KR7 A"));
}
