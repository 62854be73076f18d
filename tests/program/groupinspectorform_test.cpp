// The group inspector's form: made by name for the active room, a control
// for each shared setting, and a change made through a control reaching
// the room's group settings (and what the group does with it); the group's
// name is typed into a text entry and renames its room.

#include "program/forms/groupinspectorform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/keyevent.h"
#include "platform/system/kernel/signalhandler.h"
#include "program/forms/eqbandtable.h"
#include "program/forms/formpanel.h"
#include "program/forms/groupnamecontrol.h"
#include "program/forms/presetpanelview.h"
#include "program/forms/programforms.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "tests/program/formtesting.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

double valueAt(GroupSettingsComponent* group, const char* path) {
  IParameter* p = group->findParameterByPath(CString(path));
  Variant v;
  return p ? p->getValue(v).asDouble() : -12345.0;
}

void deliver() { pumpUntilQuiet(SignalHandler::instance()); }

struct InspectedRoom {
  ObjectReference<SpeakerRoom> room = makeObject<SpeakerRoom>();
  InspectedRoom() {
    room->setTitle(String("Stage left"));
    room->findParameter(CString(SpeakerRoom::kRoomTitleParam))->fromString(String("Stage left"), true);
    deliver();
    room->resetGroups();
    GroupInspector::instance()->setInspectedRoom(room.get());
    ProgramForms::registerForms();
  }
  ~InspectedRoom() {
    GroupInspector::instance()->setInspectedRoom(nullptr);
    deliver();
  }
  GroupSettingsComponent* group() const { return room->getGroupSettings(); }
};

/// The control of root's tree bound to parameter, or null.
ParamControlView* controlOf(NativeView* root, IParameter* parameter) {
  std::vector<ParamControlView*> controls;
  collectViews(root, controls);
  for (ParamControlView* c : controls)
    if (parameter && c->getParameter() == parameter) return c;
  return nullptr;
}

/// Types text into control as a person does: Return asks for the value,
/// text is the answer.
void typeInto(ParamControlView& control, const std::string& text) {
  AnswerScript::instance().pushText("enterText", text);
  KeyEvent enter(KeyEvent::kKeyDown, KeyEvent::kReturn, 0, 0);
  NativeView::from(control.getNativeView())->sendEvent(enter);
}

std::string textAt(GroupSettingsComponent* group, const char* path) {
  String text;
  if (IParameter* p = group->findParameterByPath(CString(path))) p->toString(text);
  return std::string(CString(text, TextEncoding::UTF8).str());
}

}  // namespace

TEST(GroupInspectorForm, IsMadeByNameForTheActiveRoomWithAControlPerSharedSetting) {
  InspectedRoom r;
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(drawsText(form, "Group settings - Stage left")) << "the head names the room";
  for (const char* title :
       {"Name", "Contour", "Volume", "Mute", "Delay", "Polarity", "EQ", "Compressor", "High-pass filter",
        "High-pass frequency", "Low-pass filter", "Limiter", "Limiter threshold"}) {
    ParamControlView* row = rowTitled(form, title);
    ASSERT_NE(row, nullptr) << title;
    EXPECT_NE(row->getParameter(), nullptr) << title;
  }
  // Each control is bound to the group's own parameter, not a copy.
  EXPECT_EQ(rowTitled(form, "Volume")->getParameter(), r.group()->findParameterByPath(CString("line/ch1/volume")));
  EXPECT_EQ(rowTitled(form, "Name")->valueText(), "Stage left") << "the group's name is the room's";
  form->release();
}

// The group's EQ bands are shown as a speaker inspector shows its own: a
// table with a control per band and value on the group's own parameter,
// where a band's type is stepped and its frequency, gain and Q typed.
TEST(GroupInspectorForm, TheGroupEqBandsAreReadAndTypedInTheirTable) {
  InspectedRoom r;
  AnswerScript::instance().clear();
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  std::vector<EqBandTable*> tables;
  collectViews(form, tables);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->countControls(), EqBandTable::kBands * EqBandTable::kValueColumns);
  Rect placed;
  NativeView::from(tables[0]->getNativeView())->getSize(placed);
  EXPECT_EQ(placed, GroupInspectorForm::bandTableRect());
  EXPECT_LE(placed.bottom, GroupInspectorForm::kHeight);
  EXPECT_GE(placed.top, GroupInspectorForm::marksRect().bottom) << "under the row of bands not applied";
  NativeView* table = NativeView::from(tables[0]->getNativeView());
  EXPECT_TRUE(drawsText(table, "Frequency") && drawsText(table, "Q") && drawsText(table, "8")) << "heads and numbers";
  GroupSettingsComponent* group = r.group();
  auto control = [&](const char* path) { return controlOf(form, group->findParameterByPath(CString(path))); };
  for (const char* path : {"line/ch1/eq/eqbandon3", "line/ch1/eq/eqtype3", "line/ch1/eq/eqfreq3", "line/ch1/eq/eqgain3",
                           "line/ch1/eq/eqq3"})
    ASSERT_NE(control(path), nullptr) << path;
  EXPECT_EQ(control("line/ch1/eq/eqfreq3")->tooltipText().rfind("EQ band 3 frequency: ", 0), 0u);

  // The type steps by a press on its box's right half, and back on its
  // left half, as a speaker's.
  ParamControlView* type = control("line/ch1/eq/eqtype3");
  const double firstType = valueAt(group, "line/ch1/eq/eqtype3");
  const Rect box = type->controlRect();
  clickAt(*type, Point{box.right - 4, middleOf(box).y});
  EXPECT_EQ(valueAt(group, "line/ch1/eq/eqtype3"), firstType + 1);
  EXPECT_EQ(type->valueText(), textAt(group, "line/ch1/eq/eqtype3"));
  clickAt(*type, Point{box.left + 4, middleOf(box).y});
  EXPECT_EQ(valueAt(group, "line/ch1/eq/eqtype3"), firstType);

  // Typed values, read by each parameter's own formatter: as band 5's
  // parameter of the same role reads the same text.
  struct Typed {
    const char* path;
    const char* same;
    const char* text;
  };
  for (const Typed& t : {Typed{"line/ch1/eq/eqfreq3", "line/ch1/eq/eqfreq5", "1234"},
                         Typed{"line/ch1/eq/eqgain3", "line/ch1/eq/eqgain5", "-4.5"},
                         Typed{"line/ch1/eq/eqq3", "line/ch1/eq/eqq5", "2.5"}}) {
    const size_t asked = AnswerScript::instance().asked().size();
    typeInto(*control(t.path), t.text);
    EXPECT_GT(AnswerScript::instance().asked().size(), asked) << t.path;
    group->findParameterByPath(CString(t.same))->fromString(String(t.text), false);
    EXPECT_NE(valueAt(group, t.path), 0.0) << t.path;
    EXPECT_DOUBLE_EQ(valueAt(group, t.path), valueAt(group, t.same)) << t.path;
    EXPECT_EQ(control(t.path)->valueText(), textAt(group, t.path)) << t.path;
  }
  // A band that is off is switched on by a press.
  ParamControlView* on = control("line/ch1/eq/eqbandon3");
  const double wasOn = valueAt(group, "line/ch1/eq/eqbandon3");
  clickAt(*on, middleOf(on->controlRect()));
  EXPECT_EQ(valueAt(group, "line/ch1/eq/eqbandon3"), wasOn == 0 ? 1 : 0);
  form->release();
  AnswerScript::instance().clear();
}

// The window's title and head line name the group as it is now named, and
// the name row says it is typed here.
TEST(GroupInspectorForm, TheTitleFollowsTheGroupsNameAndTheNameRowSaysItIsEditable) {
  InspectedRoom r;
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  auto* panel = dynamic_cast<FormPanel*>(form->getUserControl());
  ASSERT_NE(panel, nullptr);
  auto title = [&] {
    VariantValue v;
    std::string text;
    if (form->getProperty(INativeView::kTitle, v) && v.kind() == VariantValue::kString && v.text) {
      text.assign(static_cast<size_t>(v.text->length()) * 4 + 1, '\0');
      const int32_t n = v.text->toCString(TextEncoding::UTF8, text.data(), static_cast<int32_t>(text.size()));
      text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    VariantValueClear(v);  // the copy is ours
    return text;
  };
  EXPECT_EQ(title(), "Group settings - Stage left");
  auto* name = dynamic_cast<GroupNameControl*>(rowTitled(form, "Name"));
  ASSERT_NE(name, nullptr);
  const std::string tip = name->tooltipText();
  EXPECT_NE(tip.find("editable"), std::string::npos) << tip;
  EXPECT_EQ(tip.find("read only"), std::string::npos) << tip;

  script.pushText("enterText", "Balcony");
  clickAt(*name, middleOf(name->controlRect()));
  deliver();
  EXPECT_EQ(title(), "Group settings - Balcony");
  EXPECT_EQ(panel->getHead(), "Group settings - Balcony");
  EXPECT_TRUE(drawsText(form, "Group settings - Balcony"));
  form->release();
  script.clear();
}

TEST(GroupInspectorForm, ThePressedNameRowAsksTheGroupsNameAndRenamesItsRoom) {
  InspectedRoom r;
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  auto* name = dynamic_cast<GroupNameControl*>(rowTitled(form, "Name"));
  ASSERT_NE(name, nullptr);
  clickAt(*name, middleOf(name->controlRect()));  // canceled: unchanged
  EXPECT_TRUE(script.wasAsked("enterText: Rename Group: New name of the group:"));
  EXPECT_EQ(name->valueText(), "Stage left");
  script.pushText("enterText", "Balcony");
  clickAt(*name, middleOf(name->controlRect()));
  deliver();
  EXPECT_EQ(std::string(CString(r.room->getTitle(), TextEncoding::UTF8).str()), "Balcony");
  EXPECT_EQ(name->valueText(), "Balcony");
  form->release();
  script.clear();
}

TEST(GroupInspectorForm, ControlsChangeTheGroupSettings) {
  InspectedRoom r;
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  GroupSettingsComponent* group = r.group();

  // A toggle flips with each press.
  ParamControlView* mute = rowTitled(form, "Mute");
  ASSERT_NE(mute, nullptr);
  ASSERT_EQ(valueAt(group, "line/ch1/mute"), 0);
  clickAt(*mute, middleOf(mute->controlRect()));
  EXPECT_EQ(valueAt(group, "line/ch1/mute"), 1);
  EXPECT_EQ(mute->valueText(), "On");
  clickAt(*mute, middleOf(mute->controlRect()));
  EXPECT_EQ(valueAt(group, "line/ch1/mute"), 0);

  // The group's EQ switch goes through the group, which switches its EQ
  // block with it.
  ParamControlView* eq = rowTitled(form, "EQ");
  ASSERT_NE(eq, nullptr);
  clickAt(*eq, middleOf(eq->controlRect()));
  deliver();
  EXPECT_EQ(valueAt(group, "remote_peq_on"), 1);
  EXPECT_EQ(valueAt(group, "line/ch1/eq/eqallon"), 1);

  // A drag moves a number by the pointer's way as one edit (the bar spans
  // the value's display positions, the volume's curve); a press alone
  // changes nothing.
  ParamControlView* volume = rowTitled(form, "Volume");
  ASSERT_NE(volume, nullptr);
  IParameter* level = volume->getParameter();
  const Rect bar = volume->barRect();
  NativeView* native = NativeView::from(volume->getNativeView());
  const int32_t y = middleOf(bar).y;
  const double start = ParamRef(level).getDisplayNormalized();
  native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{bar.right - 1, y}, 1));
  EXPECT_TRUE(level->hasFlag(ParamFlags::kEditing));
  EXPECT_DOUBLE_EQ(ParamRef(level).getDisplayNormalized(), start);
  native->mouseMove(MouseEvent(MouseEvent::kMoved, Point{bar.right - 1 - bar.getWidth() / 10, y}, 1));
  native->mouseUp(MouseEvent(MouseEvent::kReleased, Point{bar.right - 1 - bar.getWidth() / 10, y}, 0));
  EXPECT_NEAR(ParamRef(level).getDisplayNormalized(), start - 0.1, 0.02);
  EXPECT_FALSE(level->hasFlag(ParamFlags::kEditing));
  // Past the bar's end the value stops at the end of its range.
  native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{bar.left, y}, 1));
  native->mouseMove(MouseEvent(MouseEvent::kMoved, Point{bar.right + 300, y}, 1));
  native->mouseUp(MouseEvent(MouseEvent::kReleased, Point{bar.right + 300, y}, 0));
  EXPECT_FLOAT_EQ(level->getNormalized(), 1.f);
  Variant max;
  level->getMax(max);
  EXPECT_DOUBLE_EQ(valueAt(group, "line/ch1/volume"), max.asDouble());

  // The ends of a number and of a list step it.
  ParamControlView* contour = rowTitled(form, "Contour");
  ASSERT_NE(contour, nullptr);
  const double before = valueAt(group, "contour");
  const Rect c = contour->controlRect();
  clickAt(*contour, Point{c.right - 4, middleOf(c).y});
  EXPECT_EQ(valueAt(group, "contour"), before + 1);
  clickAt(*contour, Point{c.left + 4, middleOf(c).y});
  EXPECT_EQ(valueAt(group, "contour"), before);
  form->release();
}

TEST(GroupInspectorForm, UnderTheEqItShowsTheBandsTheGroupCannotApply) {
  InspectedRoom r;
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  ParamControlView* row = rowTitled(form, GroupInspectorForm::kNotAppliedTitle);
  ASSERT_NE(row, nullptr);
  IParameter* marks = r.group()->findParameter(CString(GroupSettingsComponent::kEqNotApplied));
  EXPECT_EQ(row->getParameter(), marks);
  EXPECT_EQ(row->valueText(), "") << "an empty room: every band applies";
  // What the group finds is shown, and cannot be edited here.
  marks->setValue(Variant(String("Band 1 (Notch): Front")), false);
  EXPECT_EQ(row->text(), "Band 1 (Notch): Front");
  EXPECT_FALSE(row->isEditable());
  const Rect eq = GroupInspectorForm::eqRect();
  const Rect under = GroupInspectorForm::marksRect();
  EXPECT_GE(under.top, eq.bottom);
  EXPECT_LE(under.bottom, GroupInspectorForm::kHeight);
  form->release();
}

TEST(GroupInspectorForm, WithoutAnActiveRoomSaysSoAndShowsNoControls) {
  ProgramForms::registerForms();
  GroupInspector::instance()->setInspectedRoom(nullptr);
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  std::vector<ParamControlView*> rows;
  collectViews(form, rows);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(drawsText(form, "Group settings - no room is active"));
  form->release();
}

// The group's preset panel lies under the settings, apart from them and
// the curves, and saves and loads the room's group settings.
TEST(GroupInspectorForm, ThePresetPanelUnderTheSettingsSavesAndLoadsTheGroupSettings) {
  InspectedRoom r;
  NativeView* form = FormFactory::instance().createForm(SpeakerRoom::kGroupInspectorForm);
  ASSERT_NE(form, nullptr);
  std::vector<PresetPanelView*> panels;
  collectViews(form, panels);
  ASSERT_EQ(panels.size(), 1u);
  PresetPanelView& panel = *panels[0];
  Rect placed;
  NativeView::from(panel.getNativeView())->getSize(placed);
  const Rect presets = GroupInspectorForm::presetRect();
  EXPECT_EQ(placed, presets);
  EXPECT_LE(presets.bottom, GroupInspectorForm::kHeight);
  EXPECT_GE(presets.top, GroupInspectorForm::rowRect(12).bottom) << "under the last setting";
  EXPECT_LE(presets.right, GroupInspectorForm::eqRect().left) << "beside the curves";

  GroupSettingsComponent* group = r.group();
  IParameter* volume = group->findParameterByPath(CString("line/ch1/volume"));
  volume->setValue(Variant(-9.0), true);
  AnswerScript::instance().clear();
  AnswerScript::instance().pushText("enterText", "Panel group test");
  clickAt(panel, middleOf(panel.buttonRect(PresetPanelView::kSave)));
  EXPECT_TRUE(AnswerScript::instance().wasAsked("enterText: Save Preset: Name of the preset:"));
  PresetListModel& list = GroupInspector::instance()->getPresetList();
  Url file;
  ASSERT_TRUE(list.getPresetFile(String("Panel group test"), file));
  char path[1024];
  ASSERT_TRUE(file.toPosixPath(path, static_cast<int32_t>(sizeof path)));
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  volume->setValue(Variant(-30.0), true);
  int32_t row = -1;
  for (int32_t i = 0; i < list.getItemCount(); ++i)
    if (list.getItem(i)->getTitle() == String("Panel group test")) row = i;
  ASSERT_GE(row, 0);
  clickAt(panel, middleOf(panel.rowRect(row)));
  clickAt(panel, middleOf(panel.buttonRect(PresetPanelView::kLoad)));
  deliver();
  EXPECT_NEAR(valueAt(group, "line/ch1/volume"), -9.0, 1e-6);
  form->release();
  std::filesystem::remove(path);
  list.rescan();
  AnswerScript::instance().clear();
}
