// Which speaker is inspected has one answer, the speaker inspector's focus
// item: the list's "Inspect" button sets it, a speaker opened for editing
// (selected alone) takes it, and the inspector window and the firmware
// form ask it. Opening and remaking the window never selects a speaker:
// a deselected speaker's identify light ("wink") stays off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "persistence/urls/url.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/signalhandler.h"
#include "program/forms/firmwareform.h"
#include "program/forms/inspectorform.h"
#include "program/forms/presetpanelview.h"
#include "program/forms/speakerlistview.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/program/formtesting.h"
#include "tests/remote/fakenetwork.h"
#include "tests/rooms/livespeakers.h"
#include "tests/speakers/listedspeaker.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

void pump() { pumpUntilQuiet(SignalHandler::instance()); }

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
// shows, even after the inspector was aimed at another speaker since.
TEST_F(InspectedSpeaker, AWindowsFirmwareButtonActsOnItsOwnSpeaker) {
  press(0, true);
  InspectorForm* form = InspectorForm::create();
  auto formView = adoptReference(UserControl::handOverNativeView(form));
  ASSERT_NE(formView, nullptr);
  press(1, false);
  inspector->setFocusItem(b);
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

// An open inspector stays on its speaker: selecting another row in the list
// changes neither the focus nor its preset panel, which still lists the
// KR7's family first and loads onto the KR7, not onto the selected QV.
TEST_F(InspectedSpeaker, TheOpenInspectorsPresetPanelStaysOnItsSpeakerWhenAnotherRowIsSelected) {
  SpeakerNetworkItem* q = addListedSpeaker(*manager, "QV490", "Q", 0x302);
  ASSERT_NE(q, nullptr);
  for (SpeakerNetworkItem* item : {a, q}) LiveSpeakers::applyState(item);
  pump();
  Url folderUrl;
  ASSERT_TRUE(Inspector::getPresetsFolder(String("spk"), folderUrl));
  String native;
  folderUrl.getNativePath(native);
  const std::string folder = toUtf8(native);
  std::filesystem::create_directories(folder);
  const std::string qvFile = folder + "/Other family.spk";
  std::ofstream(qvFile, std::ios::binary)
      << R"({"__family": ")" << toUtf8(PresetListModel::familyOf(*q->getSpeakerComponent())) << R"("})";
  inspector->getPresetList().rescan();

  press(0, true);  // the KR7 A's inspector
  ASSERT_TRUE(FormWindows::instance().isOpen("Inspector"));
  auto form = adoptReference(NativeView::from(UserControl::handOverNativeView(InspectorForm::create())));
  ASSERT_NE(form, nullptr);
  std::vector<PresetPanelView*> panels;
  collectViews(form.get(), panels);
  ASSERT_EQ(panels.size(), 1u);
  PresetPanelView& panel = *panels[0];
  IParameter* volumeA = a->getSpeakerComponent()->findParameterByPath(CString("line/ch1/volume"));
  IParameter* volumeQ = q->getSpeakerComponent()->findParameterByPath(CString("line/ch1/volume"));
  ASSERT_TRUE(volumeA && volumeQ);
  volumeA->setValue(Variant(-6.0), true);
  AnswerScript::instance().pushText("enterText", "Quiet A");
  ASSERT_TRUE(panel.press(PresetPanelView::kSave));
  volumeA->setValue(Variant(-20.0), true);
  Variant before;
  volumeQ->getValue(before);

  int32_t qvRow = 0;
  while (qvRow < manager->countSpeakerItems() && manager->getSpeakerItem(qvRow) != q) ++qvRow;
  press(qvRow, false);  // the QV selected in the list
  ASSERT_TRUE(q->isSelected());
  EXPECT_EQ(inspector->getFocusItem(), a);
  PresetListModel& list = inspector->getPresetList();
  EXPECT_EQ(list.getFamily(), PresetListModel::familyOf(*a->getSpeakerComponent()));
  ASSERT_GT(list.getItemCount(), 0);
  EXPECT_EQ(toUtf8(list.getItem(0)->getTitle()), "Quiet A") << "the KR7's family first";
  int32_t quiet = -1;
  for (int32_t row = 0; row < list.getItemCount(); ++row) {
    const std::string title = toUtf8(list.getItem(row)->getTitle());
    if (title == "Quiet A") quiet = row;
    if (title == "Other family") {
      EXPECT_TRUE(list.isOtherFamily(row)) << "the QV's preset is another family's";
    }
  }
  for (int32_t button : {PresetPanelView::kSave, PresetPanelView::kResetEq})
    EXPECT_TRUE(panel.isEnabled(button)) << PresetPanelView::labelOf(button);
  ASSERT_TRUE(panel.selectRow(quiet));
  ASSERT_TRUE(panel.press(PresetPanelView::kLoad));
  pump();
  Variant value;
  EXPECT_NEAR(volumeA->getValue(value).asDouble(), -6.0, 1e-6) << "loaded onto the KR7";
  EXPECT_EQ(volumeQ->getValue(value).asDouble(), before.asDouble()) << "the QV untouched";

  form = nullptr;
  std::filesystem::remove(qvFile);
  std::filesystem::remove(folder + "/Quiet A.spk");
  list.rescan();
}
