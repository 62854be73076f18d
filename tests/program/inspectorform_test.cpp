// The inspector of one speaker, headless: every control of the tuning page
// finds its parameter in the speakers that have the block, a speaker
// without a block goes without its controls, nothing on the page overlaps,
// and the head line's button opens the firmware form only for a speaker
// that can be updated.

#include "program/forms/inspectorform.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/firmwareform.h"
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

}  // namespace
