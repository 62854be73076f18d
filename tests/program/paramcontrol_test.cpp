// The tuning page's control: a press, a drag or the wheel changes its
// parameter in one edit each, through the controller (so a device parameter
// goes to the device); a parameter that takes no input is left alone.

#include "program/forms/paramcontrol.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/parameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"

namespace {

/// Counts the values sent on (paramChanged) and the edits begun and ended.
class Controller : public Object, public IParameterController {
 public:
  // Counts every value sent on, while edits holds true for each edit begun and false for each one
  // ended, in order; one whole edit is {true, false}.
  int changes = 0;
  std::vector<bool> edits;
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IParameterController>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool paramChanged(IParameter*) override { return ++changes, true; }
  void paramEdit(IParameter*, bool begin) override { edits.push_back(begin); }
};

constexpr Rect kBounds{0, 0, 102, 20};  // 100 columns inside the frame

/// A control on parameter, its native view held by the fixture.
class ParamControlTest : public ::testing::Test {
 protected:
  // The controller is set before the control exists, so no edit goes uncounted. Only view_ is
  // released at the end; control_ is a plain pointer for the tests to use while the view lives.
  // Call it once per test, as a second call would overwrite view_ without releasing it.
  ParamControl* make(IParameter* parameter) {
    parameter->setController(&controller_, 0);
    control_ = new ParamControl(kBounds, parameter, "Gain");
    view_ = NativeView::from(UserControl::handOverNativeView(control_));
    return control_;
  }
  // Runs after the test body's own reference to the parameter is gone, but before controller_ is
  // destroyed.
  void TearDown() override {
    if (view_) view_->release();
  }
  // Plays a whole gesture: button down at x, a move to each point of dragTo, then the release
  // where the pointer last was, so that letting go adds no further movement.
  void press(int32_t x, const std::vector<int32_t>& dragTo = {}) {
    view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{x, 10}, MouseEvent::kPrimaryButton));
    for (int32_t to : dragTo)
      view_->mouseMove(MouseEvent(MouseEvent::kMoved, Point{to, 10}, MouseEvent::kPrimaryButton));
    view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{dragTo.empty() ? x : dragTo.back(), 10}, 0));
  }
  // Goes straight to the control, not through the native view, to return whether the event was
  // taken.
  bool wheel(int32_t direction) {
    WheelEvent event(Point{50, 10}, direction);
    return control_->handleEvent(event);
  }

  Controller controller_;
  ParamControl* control_ = nullptr;
  NativeView* view_ = nullptr;
};

double valueOf(IParameter* p) {
  Variant v;
  return p->getValue(v).asDouble();
}

TEST_F(ParamControlTest, AClickSwitchesAnOnOffParameterInOneEdit) {
  auto toggle = makeObject<Parameter>(CString("mute"));
  make(toggle.get());
  EXPECT_EQ(control_->getText(), "Gain Off");
  press(5);
  EXPECT_EQ(valueOf(toggle.get()), 1.0);
  EXPECT_EQ(control_->getText(), "Gain On");
  press(90);  // anywhere on the box
  EXPECT_EQ(valueOf(toggle.get()), 0.0);
  EXPECT_EQ(controller_.changes, 2);
  EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ParamControlTest, AListStepsBackOnItsLeftHalfAndOnOnItsRightHalfWithinItsEntries) {
  auto list = makeObject<ListParam>(CString("type"));
  for (const char* entry : {"Bell", "Notch", "All Pass"}) list->appendString(String(entry));
  make(list.get());
  struct Step {
    int32_t x;
    double expected;
  };
  // From entry 0, three presses on the right give 1, 2 and 2 again, and three on the left give 1,
  // 0 and 0 again: the ends hold and do not wrap round.
  for (const Step& step : {Step{80, 1}, Step{80, 2}, Step{80, 2}, Step{10, 1}, Step{10, 0}, Step{10, 0}}) {
    press(step.x);
    EXPECT_EQ(valueOf(list.get()), step.expected) << "press at " << step.x;
  }
  EXPECT_EQ(control_->getText(), "Gain Bell");
}

TEST_F(ParamControlTest, ANumberFollowsThePressAndTheDragAcrossTheBoxAsOneEdit) {
  auto gain = makeObject<FloatParam>(-15.0, 15.0, CString("gain"));
  make(gain.get());
  // On the range -15 to 15 the points give -7.5, 0, 7.5 and, held at the end of the bar, 15. That
  // makes four changes, one for the press and three for the moves, inside a single edit.
  press(26, {51, 76, 200});  // past the right edge: the maximum
  EXPECT_DOUBLE_EQ(valueOf(gain.get()), 15.0);
  EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false}));
  EXPECT_EQ(controller_.changes, 4);
  press(51);
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-4);
  EXPECT_NEAR(control_->positionAt(26), 0.25, 1e-9);
  // Left of the box the position is held at 0, as it is held at 1 on the right.
  EXPECT_EQ(control_->positionAt(-40), 0.0);
}

TEST_F(ParamControlTest, TheWheelStepsAHundredthOfTheBarAndReadOnlyParametersTakeNoInput) {
  auto gain = makeObject<FloatParam>(0.0, 100.0, CString("gain"));
  make(gain.get());
  // A hundredth of 0 to 100 is 1, so up gives 1, the first down gives 0 and the second stays at
  // the minimum.
  EXPECT_TRUE(wheel(WheelEvent::kUp));
  EXPECT_NEAR(valueOf(gain.get()), 1.0, 1e-4);
  EXPECT_TRUE(wheel(WheelEvent::kDown));
  EXPECT_TRUE(wheel(WheelEvent::kDown));
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-4);

  // The flag is set after the control was made, so the control has to heed it at the time of
  // input. A press at 80 would otherwise move the value to about 79.
  gain->setFlag(ParamFlags::kReadOnly, true);
  const int before = controller_.changes;
  EXPECT_FALSE(control_->acceptsInput());
  EXPECT_FALSE(wheel(WheelEvent::kUp));
  press(80);
  EXPECT_EQ(valueOf(gain.get()), 0.0);
  EXPECT_EQ(controller_.changes, before);
}

}  // namespace
