// The preset panel of an inspector's form, headless: Save asks the name and
// saves it only when the preset list's rule takes it as typed (else says
// why), Load loads the selected preset, presses select preset rows but not
// the header of another family's presets, the list's delete gesture
// deletes, a button whose command cannot act is greyed, and the buttons
// and the list say in their tooltips what they do.

#include "program/forms/presetpanelview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formwindows.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/presets/presetlistmodel.h"
#include "tests/program/formtesting.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/presettesting.h"

namespace {

/// A speaker inspector on a KR7 of its own (and a second speaker), with
/// its preset panel shown for the KR7.
class PresetPanel : public PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    AnswerScript::instance().clear();
    Alert::clearAnswers();
    inspector = makeObject<SpeakerInspector>();
    item = live.add("KR-PANEL", "KR7");
    other = live.add("KR-OTHER", "KR7");
    inspector->setFocusItem(item);
    panel = new PresetPanelView(Rect{0, 0, 400, 150}, inspector.get(), shown());
    view = UserControl::handOverNativeView(panel);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) view->release();
    inspector->setFocusItem(nullptr);
    FormWindows::instance().closeAll();
    inspector = nullptr;
    AnswerScript::instance().clear();
    PresetTest::TearDown();
  }
  SpeakerComponent* shown() const { return item->getSpeakerComponent(); }
  double volume() const {
    Variant v;
    return shown()->findParameterByPath(CString("line/ch1/volume"))->getValue(v).asDouble();
  }
  void setVolume(double value) const {
    shown()->findParameterByPath(CString("line/ch1/volume"))->setValue(Variant(value), true);
  }
  /// The row titled title, or -1.
  int32_t rowOf(const std::string& title) const {
    PresetListModel& list = inspector->getPresetList();
    for (int32_t row = 0; row < list.getItemCount(); ++row)
      if (PresetView::presetTitle(list, row) == title) return row;
    return -1;
  }
  void pressButton(int32_t button) { clickAt(*panel, middleOf(panel->buttonRect(button))); }

  LiveSpeakers live;
  ObjectReference<SpeakerInspector> inspector;
  SpeakerNetworkItem* item = nullptr;
  SpeakerNetworkItem* other = nullptr;
  PresetPanelView* panel = nullptr;  ///< lent: the view holds it
  INativeView* view = nullptr;
};

}  // namespace

TEST_F(PresetPanel, SaveTakesANameTheListKeepsAsTypedAndRefusesOthersSayingWhy) {
  struct Case {
    const char* typed;  ///< null: the entry is canceled
    const char* file;   ///< saved as; null: nothing saved
    const char* why;    ///< in the alert when refused
  };
  const Case cases[] = {
      {"Club night", "Club night.spk", nullptr},
      {"v1.2", "v1.2.spk", nullptr},
      {"Front/Back", nullptr, "cannot contain"},
      {"   ", nullptr, "needs a name"},
      {"Stage.", nullptr, "end with a space or a dot"},
      {" Stage", nullptr, "begin with a space"},
      {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> before = filesIn(folder());
    AnswerScript& script = AnswerScript::instance();
    script.clear();
    if (c.typed) script.pushText("enterText", c.typed);
    Alert::clearAnswers();
    const std::u16string lastAlert = Alert::lastText();
    pressButton(PresetPanelView::kSave);
    EXPECT_TRUE(script.wasAsked("enterText: Save Preset: Name of the preset:")) << (c.typed ? c.typed : "canceled");
    std::vector<std::string> added;
    for (const std::string& name : filesIn(folder()))
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    if (c.file) {
      EXPECT_EQ(added, std::vector<std::string>{c.file}) << c.typed;
      EXPECT_GE(rowOf(std::string(c.file).substr(0, std::string(c.file).size() - 4)), 0) << "listed: " << c.file;
    } else {
      EXPECT_TRUE(added.empty()) << (c.typed ? c.typed : "canceled");
    }
    if (c.why) {
      const std::string told = toUtf8(String(Alert::lastText().c_str()));
      EXPECT_NE(told.find(c.why), std::string::npos) << c.typed << ": " << told;
      EXPECT_EQ(told.rfind("The preset was not saved: ", 0), 0u) << told;
    } else {
      EXPECT_EQ(Alert::lastText(), lastAlert) << "nothing to tell: " << (c.typed ? c.typed : "canceled");
    }
    EXPECT_EQ(inspector->getNameEditor().getState(), PresetNameEditor::kIdle) << "the naming ended";
  }
}

TEST_F(PresetPanel, LoadLoadsTheSelectedPresetGreyedButtonsCannotActAndButtonsHaveTooltips) {
  setVolume(-6.0);
  AnswerScript::instance().pushText("enterText", "Quiet");
  pressButton(PresetPanelView::kSave);
  ASSERT_GE(rowOf("Quiet"), 0);
  setVolume(-20.0);

  // Nothing selected: Load is greyed, a press does nothing.
  EXPECT_FALSE(panel->isEnabled(PresetPanelView::kLoad));
  pressButton(PresetPanelView::kLoad);
  EXPECT_DOUBLE_EQ(volume(), -20.0);
  clickAt(*panel, middleOf(panel->rowRect(rowOf("Quiet"))));
  EXPECT_EQ(panel->getSelectedRow(), rowOf("Quiet"));
  EXPECT_TRUE(panel->isEnabled(PresetPanelView::kLoad));
  EXPECT_TRUE(drawsText(view, PresetPanelView::labelOf(PresetPanelView::kLoad)));
  for (int32_t button = 0; button < PresetPanelView::kButtonCount; ++button)
    EXPECT_FALSE(panel->tooltipAt(middleOf(panel->buttonRect(button))).empty()) << PresetPanelView::labelOf(button);
  EXPECT_NE(panel->tooltipAt(middleOf(panel->rowRect(0))).find("Delete"), std::string::npos);
  pressButton(PresetPanelView::kLoad);
  EXPECT_NEAR(volume(), -6.0, 1e-6) << "the preset's volume";

  // Reset Notch only for a speaker with a notch block; every button is
  // greyed while the inspector acts on another speaker than the one shown.
  EXPECT_TRUE(panel->isEnabled(PresetPanelView::kSave));
  EXPECT_TRUE(panel->isEnabled(PresetPanelView::kResetEq));
  EXPECT_EQ(panel->isEnabled(PresetPanelView::kResetNotch), shown()->getNotchEq() != nullptr);
  inspector->setFocusItem(other);
  for (int32_t button = 0; button < PresetPanelView::kButtonCount; ++button)
    EXPECT_FALSE(panel->isEnabled(button)) << PresetPanelView::labelOf(button);
  AnswerScript::instance().clear();
  pressButton(PresetPanelView::kSave);
  EXPECT_TRUE(AnswerScript::instance().asked().empty()) << "a greyed Save asks nothing";
}

TEST_F(PresetPanel, TheHeaderRowCannotBeSelectedAndTheSelectionFollowsItsPresetAcrossARescan) {
  write(folder() + "/Big room.spk", R"({"__family": "Speaker", "__model": "QV470"})");
  inspector->getPresetList().rescan();
  PresetListModel& list = inspector->getPresetList();
  const int32_t header = list.getIndex(list.getOtherFamiliesHeader());
  ASSERT_GE(header, 0);
  EXPECT_TRUE(drawsText(view, PresetListModel::kOtherFamiliesTitle));
  clickAt(*panel, middleOf(panel->rowRect(header)));
  EXPECT_EQ(panel->getSelectedRow(), -1) << "the header is no preset";
  EXPECT_FALSE(panel->isEnabled(PresetPanelView::kLoad));

  clickAt(*panel, middleOf(panel->rowRect(rowOf("Big room"))));
  ASSERT_EQ(panel->getSelectedRow(), rowOf("Big room"));
  // A save puts its row first (the speaker's own family): the selection
  // stays on the preset, not on its old row number.
  AnswerScript::instance().pushText("enterText", "Mine");
  pressButton(PresetPanelView::kSave);
  ASSERT_EQ(rowOf("Mine"), 0);
  EXPECT_EQ(panel->getSelectedRow(), rowOf("Big room"));
}

TEST_F(PresetPanel, TheListsDeleteGestureDeletesTheSelectedPreset) {
  for (const char* name : {"Keep", "Drop"}) {
    AnswerScript::instance().pushText("enterText", name);
    pressButton(PresetPanelView::kSave);
  }
  ASSERT_GE(rowOf("Drop"), 0);
  const Rect row = panel->rowRect(rowOf("Drop"));
  const Point mark{row.right - PresetPanelView::kMarkWidth / 2, (row.top + row.bottom) / 2};
  clickAt(*panel, middleOf(row));
  EXPECT_TRUE(drawsText(view, "X"));
  clickAt(*panel, mark);
  EXPECT_TRUE(drawsText(view, "Delete")) << "armed";
  EXPECT_EQ(filesIn(folder()).size(), 2u);
  clickAt(*panel, mark);
  EXPECT_EQ(filesIn(folder()), std::vector<std::string>{"Keep.spk"});
  EXPECT_EQ(rowOf("Drop"), -1);
  EXPECT_EQ(panel->getSelectedRow(), -1) << "the deleted preset's row is not handed to another";
}
