// The control bound to one parameter, in both layouts: a press, a drag or
// the wheel changes its parameter in one edit each, through the controller
// (so a device parameter goes to the device); a parameter that takes no
// input is left alone; what it shows stays whole.

#include "program/forms/paramcontrolview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/parameter.h"
#include "params/parameters/stringparam.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"
#include "tests/program/formtesting.h"

namespace {

/// Counts the values sent on (paramChanged) and the edits begun and ended.
class Controller : public Object, public IParameterController {
 public:
  int changes = 0;
  std::vector<bool> edits;
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IParameterController>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool paramChanged(IParameter*) override { return ++changes, true; }
  void paramEdit(IParameter*, bool begin) override { edits.push_back(begin); }
};

constexpr Rect kBox{0, 0, 100, 20};  // a box of the tuning page: 100 columns of bar
constexpr Rect kRow{0, 0, ParamControlView::kTitleWidth + 2 * ParamControlView::kStepWidth + 100,
                    ParamControlView::kHeight};  // a row whose bar has 100 columns

/// A control on parameter, its native view held by the fixture.
class ParamControlViewTest : public ::testing::Test {
 protected:
  ParamControlView* make(IParameter* parameter, ParamControlView::Layout layout = ParamControlView::kBox,
                         const std::string& title = "Gain") {
    parameter->setController(&controller_, 0);
    control_ = new ParamControlView(layout.titleWidth > 0 ? kRow : kBox, parameter, title, layout);
    view_ = NativeView::from(UserControl::handOverNativeView(control_));
    return control_;
  }
  void TearDown() override {
    if (view_) view_->release();
  }
  void press(int32_t x, const std::vector<int32_t>& dragTo = {}) {
    view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{x, 10}, MouseEvent::kPrimaryButton));
    for (int32_t to : dragTo)
      view_->mouseMove(MouseEvent(MouseEvent::kMoved, Point{to, 10}, MouseEvent::kPrimaryButton));
    view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{dragTo.empty() ? x : dragTo.back(), 10}, 0));
  }
  bool wheel(int32_t direction) {
    WheelEvent event(Point{50, 10}, direction);
    return control_->handleEvent(event);
  }

  Controller controller_;
  ParamControlView* control_ = nullptr;
  NativeView* view_ = nullptr;
};

double valueOf(IParameter* p) {
  Variant v;
  return p->getValue(v).asDouble();
}

TEST_F(ParamControlViewTest, AClickSwitchesAnOnOffParameterInOneEdit) {
  auto toggle = makeObject<Parameter>(CString("mute"));
  make(toggle.get());
  EXPECT_EQ(control_->text(), "Gain Off");
  press(5);
  EXPECT_EQ(valueOf(toggle.get()), 1.0);
  EXPECT_EQ(control_->text(), "Gain On");
  press(90);  // anywhere on the box
  EXPECT_EQ(valueOf(toggle.get()), 0.0);
  EXPECT_EQ(controller_.changes, 2);
  EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ParamControlViewTest, AListStepsBackOnItsLeftHalfAndOnOnItsRightHalfWithinItsEntries) {
  auto list = makeObject<ListParam>(CString("type"));
  for (const char* entry : {"Bell", "Notch", "All Pass"}) list->appendString(String(entry));
  make(list.get());
  struct Step {
    int32_t x;
    double expected;
  };
  for (const Step& step : {Step{80, 1}, Step{80, 2}, Step{80, 2}, Step{10, 1}, Step{10, 0}, Step{10, 0}}) {
    press(step.x);
    EXPECT_EQ(valueOf(list.get()), step.expected) << "press at " << step.x;
  }
  EXPECT_EQ(control_->text(), "Gain Bell");
}

TEST_F(ParamControlViewTest, ANumberFollowsThePressAndTheDragAcrossTheBoxAsOneEdit) {
  auto gain = makeObject<FloatParam>(-15.0, 15.0, CString("gain"));
  make(gain.get());
  press(25, {50, 75, 200});  // past the right edge: the maximum
  EXPECT_DOUBLE_EQ(valueOf(gain.get()), 15.0);
  EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false}));
  EXPECT_EQ(controller_.changes, 4);
  press(50);
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-4);
  EXPECT_NEAR(control_->positionAt(25), 0.25, 1e-9);
  EXPECT_EQ(control_->positionAt(-40), 0.0);
}

TEST_F(ParamControlViewTest, TheWheelStepsAHundredthOfTheBarAndReadOnlyParametersTakeNoInput) {
  auto gain = makeObject<FloatParam>(0.0, 100.0, CString("gain"));
  make(gain.get());
  EXPECT_TRUE(wheel(WheelEvent::kUp));
  EXPECT_NEAR(valueOf(gain.get()), 1.0, 1e-4);
  EXPECT_TRUE(wheel(WheelEvent::kDown));
  EXPECT_TRUE(wheel(WheelEvent::kDown));
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-4);

  gain->setFlag(ParamFlags::kReadOnly, true);
  const int before = controller_.changes;
  EXPECT_FALSE(control_->isEditable());
  EXPECT_FALSE(wheel(WheelEvent::kUp));
  press(80);
  EXPECT_EQ(valueOf(gain.get()), 0.0);
  EXPECT_EQ(controller_.changes, before);
}

// A row: the title has its column, a press on it changes nothing; the ends
// of a number step it, its bar between them follows the pointer.
TEST_F(ParamControlViewTest, ARowStepsANumberAtItsEndsAndSetsItOnTheBarBetween) {
  auto level = makeObject<IntParam>(0, 10, CString("level"));
  make(level.get(), ParamControlView::kRow, "");
  EXPECT_EQ(control_->getTitle(), "level") << "a row without a title names the parameter";
  EXPECT_EQ(control_->text(), "0") << "the title is in its column, not before the value";
  const Rect control = control_->controlRect();
  const Rect bar = control_->barRect();
  EXPECT_EQ(control.left, ParamControlView::kTitleWidth);
  EXPECT_EQ(bar.getWidth(), 100);
  struct Press {
    int32_t x;
    double expected;
  };
  for (const Press& p : {Press{control.right - 4, 1}, Press{control.right - 4, 2}, Press{control.left + 4, 1},
                         Press{20, 1} /* the title */, Press{bar.left + 50, 5}, Press{bar.left, 0}}) {
    press(p.x);
    EXPECT_EQ(valueOf(level.get()), p.expected) << "press at " << p.x;
  }
  EXPECT_EQ(controller_.edits.size(), 10u) << "one edit for each press that changed something";
}

TEST_F(ParamControlViewTest, ARowsListStepsAtItsEndsOnly) {
  auto list = makeObject<ListParam>(CString("type"));
  for (const char* entry : {"Bell", "Notch"}) list->appendString(String(entry));
  make(list.get(), ParamControlView::kRow, "Type");
  const Rect control = control_->controlRect();
  press(middleOf(control_->barRect()).x);
  EXPECT_EQ(valueOf(list.get()), 0.0) << "the entry between the ends takes no press";
  press(control.right - 4);
  EXPECT_EQ(control_->text(), "Notch");
  EXPECT_TRUE(drawsText(view_, "Type"));
  EXPECT_TRUE(drawsText(view_, "Notch"));
}

// A command runs as one edit in either layout; a text is shown whole and
// takes no input.
TEST_F(ParamControlViewTest, ACommandRunsAsOneEditAndATextIsReadOnly) {
  for (ParamControlView::Layout layout : {ParamControlView::kBox, ParamControlView::kRow}) {
    auto command = makeObject<CommandParam>(CString("reset"), CString("Edit"), CString("Reset"));
    make(command.get(), layout, "Reset");
    EXPECT_EQ(control_->text(), "Reset");
    press(middleOf(control_->controlRect()).x);
    EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false})) << layout.titleWidth;
    EXPECT_EQ(valueOf(command.get()), 0.0) << "back to rest after running";
    EXPECT_FALSE(wheel(WheelEvent::kUp)) << "the wheel runs no command";
    view_->release();
    view_ = nullptr;
    controller_.edits.clear();
  }

  auto name = makeObject<StringParam>(CString("nickname"));
  name->fromString(String("Stage left"), false);
  make(name.get(), ParamControlView::kBox, "Name");
  EXPECT_FALSE(control_->isEditable());
  EXPECT_EQ(control_->text(), "Name Stage left");
  EXPECT_TRUE(drawsText(view_, "Name Stage left"));
  press(50);
  EXPECT_FALSE(wheel(WheelEvent::kUp));
  EXPECT_TRUE(controller_.edits.empty());
}

}  // namespace
