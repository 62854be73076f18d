// The inspector of one speaker, headless: every control of the tuning page
// finds its parameter in the speakers that have the block, a speaker
// without a block goes without its controls, nothing on the page overlaps,
// and the head line's button opens the firmware form only for a speaker
// that can be updated; its name renames the speaker; keys close it; every
// control's tooltip says what it sets.

#include "program/forms/inspectorform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/text/cstring.h"
#include "dsp/displays/curvegrid.h"
#include "dsp/displays/parameqcurvedisplay.h"
#include "dsp/displays/xoverdisplay.h"
#include "dsp/eq/ieqbands.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/inputrouter.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/eqbandtable.h"
#include "program/forms/firmwareform.h"
#include "program/forms/formstyle.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/presetpanelview.h"
#include "program/forms/programforms.h"
#include "rooms/inspectors/speakerinspector.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"
#include "tests/program/formtesting.h"
#include "tests/rooms/livespeakers.h"

namespace {

bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool isDovrinOnly(const std::string& path) {
  return path.find("/comp/") != std::string::npos || path.find("/inputfilters/") != std::string::npos;
}

TEST(InspectorForm, TheTuningPageBindsEveryControlTheSpeakerHasABlockFor) {
  LiveSpeakers live;
  const auto& controls = InspectorForm::controls();
  int32_t dovrinOnly = 0;
  for (const InspectorForm::Control& c : controls) dovrinOnly += isDovrinOnly(c.path) ? 1 : 0;
  struct Case {
    const char* model;
    int32_t placed;
    bool updatable;
  };
  const int32_t all = static_cast<int32_t>(controls.size());
  for (const Case& test : {Case{"KR7", all, true}, Case{"QV470", all - dovrinOnly, false}}) {
    SpeakerNetworkItem* item = live.add(test.model, test.model);
    for (const InspectorForm::Control& c : controls) {
      if (test.placed == all || !isDovrinOnly(c.path)) {
        EXPECT_NE(paramAt(item->getSpeakerComponent(), c.path.c_str()), nullptr) << test.model << " " << c.path;
      }
    }
    auto* form = new InspectorForm(item);
    INativeView* view = UserControl::handOverNativeView(form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(form->countControls(), test.placed) << test.model;

    FormWindows::instance().closeWindow(FirmwareForm::kForm);
    const Rect button = InspectorForm::firmwareButtonRect();
    MouseEvent press(MouseEvent::kPressed, Point{button.left + 4, button.top + 4}, MouseEvent::kPrimaryButton);
    EXPECT_EQ(form->onMouseDown(press), test.updatable) << test.model;
    EXPECT_EQ(FormWindows::instance().isOpen(FirmwareForm::kForm), test.updatable) << test.model;
    FormWindows::instance().closeWindow(FirmwareForm::kForm);
    view->release();
  }
}

TEST(InspectorForm, ControlsLieInsideTheWindowRightOfTheCurvesAndApart) {
  const auto& controls = InspectorForm::controls();
  const Rect window{0, 0, InspectorForm::kWidth, InspectorForm::kHeight};
  const Rect eq = InspectorForm::eqRect();
  for (size_t i = 0; i < controls.size(); ++i) {
    const Rect& r = controls[i].bounds;
    EXPECT_TRUE(r.left >= window.left && r.right <= window.right && r.top >= FormPanel::kHeadHeight &&
                r.bottom <= window.bottom)
        << controls[i].path;
    EXPECT_GT(r.left, eq.right + 200) << controls[i].path << " sits on the curves";
    EXPECT_EQ(InspectorForm::rectOf(controls[i].path), r);
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(overlap(r, controls[j].bounds)) << controls[i].path << " and " << controls[j].path;
  }
  EXPECT_EQ(InspectorForm::rectOf("line/ch1/nothing"), Rect{});
}

/// The control of the form's tree bound to path, or null.
ParamControlView* controlAt(NativeView* form, const std::string& path, SpeakerComponent* speaker) {
  IParameter* parameter = paramAt(speaker, path.c_str());
  std::vector<ParamControlView*> controls;
  collectViews(form, controls);
  for (ParamControlView* control : controls)
    if (parameter && control->getParameter() == parameter) return control;
  return nullptr;
}

/// The inspector of a KR7 named id, on its native view, held while it lives.
struct Shown {
  explicit Shown(const char* id)
      : item(live.add(id, "KR7")),
        form(new InspectorForm(item)),
        view(NativeView::from(UserControl::handOverNativeView(form))) {}
  ~Shown() {
    if (view) view->release();
  }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;

  LiveSpeakers live;
  SpeakerNetworkItem* item;
  InspectorForm* form;  ///< lent: the view holds it
  NativeView* view;
};

// A key reaches the focused control first, then the form: Escape ends a
// control's drag before it closes the window.
TEST(InspectorForm, CtrlWAndEscapeCloseTheWindowUnlessADragTakesEscape) {
  Shown shown("KR-KEYS");
  ASSERT_NE(shown.view, nullptr);
  ParamControlView* volume = controlAt(shown.view, "line/ch1/volume", shown.item->getSpeakerComponent());
  ASSERT_NE(volume, nullptr);
  NativeView* focus = NativeView::from(volume->getNativeView());
  auto key = [&](int32_t code, uint32_t modifiers) {
    KeyEvent event(KeyEvent::kKeyDown, code, 0, modifiers);
    return InputRouter::routeKey(focus, event, nullptr);
  };
  struct Key {
    int32_t code;
    uint32_t modifiers;
    bool closes;
  };
  for (const Key& k : {Key{'W', KeyEvent::kCtrl, true}, Key{KeyEvent::kEscape, 0, true}, Key{'W', 0, false},
                       Key{'W', KeyEvent::kCtrl | KeyEvent::kShift, false}}) {
    FormWindows::instance().openWindow(SpeakerInspector::kForm);
    EXPECT_EQ(key(k.code, k.modifiers), k.closes) << k.code;
    EXPECT_EQ(FormWindows::instance().isOpen(SpeakerInspector::kForm), !k.closes) << k.code;
  }
  FormWindows::instance().openWindow(SpeakerInspector::kForm);
  const Rect bar = volume->barRect();
  focus->mouseDown(MouseEvent(MouseEvent::kPressed, middleOf(bar), MouseEvent::kPrimaryButton));
  EXPECT_TRUE(key(KeyEvent::kEscape, 0));
  EXPECT_TRUE(FormWindows::instance().isOpen(SpeakerInspector::kForm)) << "Escape ended the drag only";
  focus->mouseUp(MouseEvent(MouseEvent::kReleased, middleOf(bar), 0));
  FormWindows::instance().closeAll();
}

TEST(InspectorForm, TheHeadRenamesTheSpeakerAndEveryControlSaysWhatItSets) {
  Shown shown("KR-NAME");
  ASSERT_NE(shown.view, nullptr);
  InspectorForm* form = shown.form;
  SpeakerNetworkItem* item = shown.item;
  NativeView* view = shown.view;
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  script.pushText("enterText", "Stage left");
  const Rect name = InspectorForm::nameRect();
  EXPECT_TRUE(form->onMouseDown(MouseEvent(MouseEvent::kPressed, middleOf(name), MouseEvent::kPrimaryButton)));
  EXPECT_TRUE(script.wasAsked("enterText: Rename Speaker: Name of the speaker:"));
  String nickname;
  paramAt(item->getSpeakerComponent(), "nickname")->toString(nickname);
  EXPECT_EQ(nickname, String("Stage left"));
  EXPECT_EQ(form->nickname(), "Stage left");
  EXPECT_TRUE(drawsText(view, "Name: Stage left"));
  EXPECT_FALSE(form->rename()) << "canceled: nothing queued";
  EXPECT_EQ(form->nickname(), "Stage left");
  script.clear();

  for (const InspectorForm::Control& c : InspectorForm::controls()) {
    ParamControlView* control = controlAt(view, c.path, item->getSpeakerComponent());
    ASSERT_NE(control, nullptr) << c.path;
    const std::string tip = control->tooltipText();
    EXPECT_EQ(tip.rfind(c.what + ": ", 0), 0u) << c.path << ": " << tip;
    EXPECT_GT(tip.size(), c.what.size() + 4) << c.path << ": " << tip;
  }
}

// The preset panel sits under the tuning page, apart from its controls and
// the curves.
TEST(InspectorForm, ThePresetPanelSitsUnderTheTuningPageApartFromControlsAndCurves) {
  ASSERT_NE(SpeakerInspector::instance(), nullptr);
  Shown shown("KR-PRESETS");
  ASSERT_NE(shown.view, nullptr);
  std::vector<PresetPanelView*> panels;
  collectViews(shown.view, panels);
  ASSERT_EQ(panels.size(), 1u);
  Rect placed;
  NativeView::from(panels[0]->getNativeView())->getSize(placed);
  const Rect presets = InspectorForm::presetRect();
  EXPECT_EQ(placed, presets);
  EXPECT_TRUE(presets.left >= 0 && presets.right <= InspectorForm::kWidth && presets.bottom <= InspectorForm::kHeight);
  EXPECT_GT(presets.left, InspectorForm::eqRect().right + 200) << "on the curves";
  for (const InspectorForm::Control& c : InspectorForm::controls()) {
    EXPECT_FALSE(overlap(presets, c.bounds)) << c.path;
    EXPECT_LT(c.bounds.bottom, presets.top) << c.path << ": the panel is under the tuning page";
  }
}

}  // namespace

namespace {

// What the curve views of a speaker show: a QV470 has no input filters,
// compressor or crossover, and its inspector draws neither their headings
// nor their views; a KR7 draws all of them.
TEST(InspectorForm, SectionsTheSpeakerDoesNotHaveAreNotDrawn) {
  LiveSpeakers live;
  struct Case {
    const char* model;
    std::vector<std::string> sections;
    int32_t views;  // EQ curve, crossover, dynamics, level
  };
  const Case cases[] = {{"KR7", {"EQ", "Input filters", "Limiter", "Compressor", "Channel"}, 4},
                        {"QV470", {"EQ", "Limiter", "Channel"}, 2}};
  // The preset panel comes with the speaker inspector, which an earlier
  // test of the program may have made.
  const int32_t presets = SpeakerInspector::peekInstance() ? 1 : 0;
  for (const Case& test : cases) {
    auto* form = new InspectorForm(live.add(test.model, test.model));
    INativeView* view = UserControl::handOverNativeView(form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(form->shownSections(), test.sections) << test.model;
    EXPECT_EQ(form->countPlaced(), test.views + presets) << test.model;
    std::string texts;
    for (const std::string& call : recordedCalls(view))
      if (call.rfind("drawText", 0) == 0) texts += call + "\n";
    for (const char* heading : {"Input filters", "Compressor", "Crossover"})
      EXPECT_EQ(texts.find(heading) != std::string::npos, test.views == 4) << test.model << " " << heading;
    view->release();
  }
}

/// The rectangles of the views of class T in the form's tree.
template <class T>
std::vector<Rect> rectsOf(NativeView* form) {
  std::vector<T*> views;
  collectViews(form, views);
  std::vector<Rect> rects;
  for (T* v : views) {
    Rect r;
    NativeView::from(v->getNativeView())->getSize(r);
    rects.push_back(r);
  }
  return rects;
}

/// The tallest space between the tuning page's rows (sorted by top) of an
/// inspector, the preset panel's top counted as a last row.
int32_t widestGap(const InspectorForm& form, int32_t presetTop) {
  std::vector<Rect> rows;
  for (const InspectorForm::Control& c : InspectorForm::controls()) {
    const Rect r = form.placedRectOf(c.path);
    if (!r.isEmpty()) rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
  int32_t widest = 0, bottom = rows.empty() ? 0 : rows.front().bottom;
  for (const Rect& r : rows) {
    widest = std::max(widest, r.top - bottom);
    bottom = std::max(bottom, r.bottom);
  }
  return std::max(widest, presetTop - bottom);
}

// A QV has no input filters, compressor or crossover: its sections follow
// each other as a KR7's do, with no room kept for those; its EQ curve takes
// the crossover's room and its level meter the dynamics'.
TEST(InspectorForm, AQvsSectionsAndViewsFollowEachOtherWithoutGaps) {
  ASSERT_NE(SpeakerInspector::instance(), nullptr);  // the preset panel
  LiveSpeakers live;
  auto show = [&](const char* model) {
    auto* form = new InspectorForm(live.add(model, model));
    return std::make_pair(form, NativeView::from(UserControl::handOverNativeView(form)));
  };
  const auto kr7 = show("KR7");
  const auto qv = show("QV470");
  ASSERT_NE(kr7.second, nullptr);
  ASSERT_NE(qv.second, nullptr);
  auto presetTop = [](NativeView* form) {
    const std::vector<Rect> panels = rectsOf<PresetPanelView>(form);
    return panels.empty() ? 0 : panels.front().top;
  };
  EXPECT_LE(widestGap(*qv.first, presetTop(qv.second)), widestGap(*kr7.first, presetTop(kr7.second)));
  EXPECT_EQ(qv.first->placedRectOf("line/ch1/limit/limiteron").top,
            kr7.first->placedRectOf("line/ch1/inputfilters/hpfon").top)
      << "the limiter takes the input filters' place";
  EXPECT_LT(presetTop(qv.second), presetTop(kr7.second)) << "the preset panel moves up with the sections";
  for (const InspectorForm::Control& c : InspectorForm::controls())
    EXPECT_EQ(kr7.first->placedRectOf(c.path), c.bounds) << "a KR7 has every section: " << c.path;

  const std::vector<Rect> qvMeter = rectsOf<LevelMeterDisplay>(qv.second);
  const std::vector<Rect> kr7Xover = rectsOf<XOverDisplay>(kr7.second);
  const std::vector<Rect> qvEq = rectsOf<ParamEqCurveDisplay>(qv.second);
  ASSERT_EQ(qvMeter.size(), 1u);
  ASSERT_EQ(kr7Xover.size(), 1u);
  ASSERT_EQ(qvEq.size(), 1u);
  EXPECT_EQ(qvMeter[0].top, InspectorForm::eqRect().top) << "the meter in the dynamics' place";
  EXPECT_EQ(qvEq[0].bottom, kr7Xover[0].bottom) << "the EQ curve down to where the crossover ends";
  kr7.second->release();
  qv.second->release();
}

// Whether a's colour is within 48 of b's on every channel.
bool near(uint32_t a, uint32_t b) {
  auto d = [](uint32_t x, uint32_t y) { return x > y ? x - y : y - x; };
  return d(Color::red(a), Color::red(b)) <= 48 && d(Color::green(a), Color::green(b)) <= 48 &&
         d(Color::blue(a), Color::blue(b)) <= 48;
}

// A KR7's crossover view draws its frequency and level axes under the
// outputs' curves.
TEST(InspectorForm, AKr7sCrossoverViewDrawsAxes) {
  LiveSpeakers live;
  SpeakerComponent* speaker = live.add("KR-XO", "KR7")->getSpeakerComponent();
  constexpr int32_t kW = 600, kH = 180;
  auto made = ObjectReference<IUnknown>::adopt(
      speaker->createView(CString(SpeakerComponent::kCrossoverView), Variant(), Rect{0, 0, kW, kH}));
  auto native = queryReference<INativeView>(made.get());
  ASSERT_TRUE(native);
  auto* display = dynamic_cast<XOverDisplay*>(NativeView::from(native.get())->getUserControl());
  ASSERT_NE(display, nullptr);
  EXPECT_GE(display->countSources(), 2);
  auto bitmap = adoptReference(ViewRenderer::renderToBitmap(native.get(), 1.f));
  ASSERT_TRUE(bitmap);
  writeViewPngForReview(native.get(), "kr7-xover");
  // Axes: grid lines across and down, and labels on both axes.
  int32_t lineColumns = 0, lineRows = 0, curve = 0;
  for (int32_t x = 0; x < kW; ++x) {
    int32_t n = 0;
    for (int32_t y = 0; y < kH; ++y) {
      const uint32_t p = pixelOf(bitmap.get(), x, y) & 0xFFFFFFu;
      n += p == (CurveGrid::kLine & 0xFFFFFFu) ? 1 : 0;
      curve += near(p, display->colorOf(0)) || near(p, display->colorOf(1)) ? 1 : 0;
    }
    lineColumns += n > kH / 2 ? 1 : 0;
  }
  for (int32_t y = 0; y < kH; ++y) {
    int32_t n = 0;
    for (int32_t x = 0; x < kW; ++x) n += (pixelOf(bitmap.get(), x, y) & 0xFFFFFFu) == (CurveGrid::kLine & 0xFFFFFFu);
    lineRows += n > kW / 2 ? 1 : 0;
  }
  EXPECT_GE(lineColumns, 6);  // the labelled frequencies
  EXPECT_GE(lineRows, 3);     // the levels
  EXPECT_GE(display->getGrid().labelBoxes().size(), 6u);
  EXPECT_GT(curve, kW / 2);  // the outputs' curves
}

// Dragging a handle makes its band the EQ's current one: its row in the
// band grid is highlighted.
TEST(InspectorForm, TheSelectedBandsRowIsHighlighted) {
  Shown shown("KR-BAND");
  ASSERT_NE(shown.view, nullptr);
  auto bands = queryReference<IEqBands>(shown.item->getSpeakerComponent()->getInputEq()->asUnknown());
  ASSERT_TRUE(bands);
  bands->setCurrentBand(3);  // what a handle's drag does as it begins
  EXPECT_EQ(shown.form->highlightedBand(), 3);
  std::vector<EqBandTable*> tables;
  collectViews(shown.view, tables);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->highlightedBand(), 3);
  int32_t accents = 0;
  for (const std::string& call : recordedCalls(tables[0]->getNativeView()))
    accents += call.find(colorText(FormStyle::kButton)) != std::string::npos &&
                       (call.rfind("fillRect", 0) == 0 || call.rfind("frameRect", 0) == 0)
                   ? 1
                   : 0;
  EXPECT_GE(accents, 2);  // the band's number cell and the frame of its row
}

}  // namespace
