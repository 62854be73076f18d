// The control bound to one parameter, in both layouts: a press, a drag, a
// key, a typed value or the wheel changes its parameter in one edit each,
// through the controller (so a device parameter goes to the device); a drag
// moves the value by the pointer's way, never to the pointer; a parameter
// that takes no input is left alone; what it shows stays whole.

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
#include "platform/gui/services/answerscript.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/tooltipevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/kernel/systemclock.h"
#include "speakers/eq/eqqformatter.h"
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
    SystemClock::setSource({});
    AnswerScript::instance().clear();
  }
  void SetUp() override {
    // Time moves only when a test moves it: presses are no double-click
    // unless a test says so.
    SystemClock::setSource([this] { return now_; });
    AnswerScript::instance().clear();
  }
  /// A press at x, moved to each of dragTo with keys held, released.
  void press(int32_t x, const std::vector<int32_t>& dragTo = {}, uint32_t keys = 0) {
    now_ += 1000;
    view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{x, 10}, MouseEvent::kPrimaryButton | keys));
    for (int32_t to : dragTo)
      view_->mouseMove(MouseEvent(MouseEvent::kMoved, Point{to, 10}, MouseEvent::kPrimaryButton | keys));
    view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{dragTo.empty() ? x : dragTo.back(), 10}, keys));
  }
  /// A key pressed on the control; true when it took it.
  bool key(int32_t code) {
    KeyEvent event(KeyEvent::kKeyDown, code, 0, 0);
    return control_->handleEvent(event);
  }
  bool wheel(int32_t direction) {
    WheelEvent event(Point{50, 10}, direction);
    return control_->handleEvent(event);
  }

  int64_t now_ = 1000;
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

// The box's bar is 100 columns over -15 to 15: a column is 0.3.
TEST_F(ParamControlViewTest, ADragMovesANumberByThePointersWayFromWhereverItStartsAndAPressAloneChangesNothing) {
  auto gain = makeObject<FloatParam>(-15.0, 15.0, CString("gain"));
  make(gain.get());
  struct Drag {
    double before;
    int32_t from;
    std::vector<int32_t> to;
    uint32_t keys;
    double after;
  };
  const Drag drags[] = {
      {-6, 99, {}, 0, -6},                     // a press at the far end alone
      {-6, 0, {}, 0, -6},                      // and at the near end
      {-6, 10, {30}, 0, 0},                    // 20 columns right: +6
      {-6, 80, {100}, 0, 0},                   // the same way from elsewhere
      {-6, 90, {70}, 0, -12},                  // and left
      {-6, 50, {70}, KeyEvent::kShift, -5.4},  // with Shift a tenth
      {-6, 50, {200}, 0, 15},                  // past the end: the maximum
      {0, 50, {60, 60}, 0, 3},                 // a move onto the same place again sets nothing more
  };
  for (const Drag& d : drags) {
    gain->setValue(Variant(d.before), false);
    controller_.edits.clear();
    press(d.from, d.to, d.keys);
    EXPECT_NEAR(valueOf(gain.get()), d.after, 1e-4) << "from " << d.from << " by " << d.to.size() << " moves";
    EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false})) << "one edit per press";
  }
}

TEST_F(ParamControlViewTest, TakingShiftDuringADragCarriesOnFromTheValueAndEscapePutsItBack) {
  auto gain = makeObject<FloatParam>(-15.0, 15.0, CString("gain"));
  gain->setValue(Variant(0.0), false);
  make(gain.get());
  auto move = [&](int32_t x, uint32_t keys) {
    view_->mouseMove(MouseEvent(MouseEvent::kMoved, Point{x, 10}, MouseEvent::kPrimaryButton | keys));
  };
  view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{20, 10}, MouseEvent::kPrimaryButton));
  EXPECT_TRUE(gain->hasFlag(ParamFlags::kEditing));
  EXPECT_TRUE(control_->isDragging());
  move(30, 0);  // +3
  move(30, KeyEvent::kShift);
  move(60, KeyEvent::kShift);  // +0.9
  EXPECT_NEAR(valueOf(gain.get()), 3.9, 1e-4);
  move(60, 0);
  move(50, 0);  // -3
  EXPECT_NEAR(valueOf(gain.get()), 0.9, 1e-4);

  EXPECT_TRUE(key(KeyEvent::kEscape));
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-6) << "the value the press found";
  EXPECT_FALSE(gain->hasFlag(ParamFlags::kEditing));
  EXPECT_FALSE(control_->isDragging());
  const int changes = controller_.changes;
  move(90, 0);
  view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{90, 10}, 0));
  EXPECT_EQ(controller_.changes, changes) << "the rest of the press changes nothing";
  EXPECT_EQ(controller_.edits, (std::vector<bool>{true, false}));
  EXPECT_FALSE(key(KeyEvent::kEscape)) << "without a drag Escape is the form's";
}

TEST_F(ParamControlViewTest, KeysStepANumberAndAListAndLeaveOtherKeysToTheForm) {
  auto gain = makeObject<FloatParam>(0.0, 100.0, CString("gain"));
  make(gain.get());
  struct Key {
    int32_t code;
    double after;
  };
  for (const Key& k :
       {Key{KeyEvent::kUp, 1}, Key{KeyEvent::kRight, 2}, Key{KeyEvent::kPageUp, 12}, Key{KeyEvent::kDown, 11},
        Key{KeyEvent::kLeft, 10}, Key{KeyEvent::kPageDown, 0}, Key{KeyEvent::kPageDown, 0}}) {
    EXPECT_TRUE(key(k.code)) << k.code;
    EXPECT_NEAR(valueOf(gain.get()), k.after, 1e-4) << k.code;
  }
  EXPECT_EQ(controller_.edits.size(), 14u) << "one edit per key";
  EXPECT_FALSE(key('W'));
  EXPECT_FALSE(key(KeyEvent::kEscape));
  view_->release();
  view_ = nullptr;

  auto list = makeObject<ListParam>(CString("type"));
  for (const char* entry : {"Bell", "Notch", "All Pass"}) list->appendString(String(entry));
  make(list.get());
  EXPECT_TRUE(key(KeyEvent::kUp));
  EXPECT_EQ(valueOf(list.get()), 1.0);
  EXPECT_TRUE(key(KeyEvent::kPageUp));
  EXPECT_EQ(valueOf(list.get()), 2.0);
  EXPECT_FALSE(key(KeyEvent::kReturn)) << "a list has no text entry";
}

// The text entry's answer reads through the parameter's own formatter.
TEST_F(ParamControlViewTest, ADoubleClickOrReturnAsksForTheValueInTheTextEntry) {
  auto gain = makeObject<FloatParam>(-15.0, 15.0, CString("gain"));
  gain->setValue(Variant(0.0), false);
  make(gain.get(), ParamControlView::kBox, "Gain");
  AnswerScript& script = AnswerScript::instance();
  // A double-click on the bar: the first press changes nothing, the second
  // asks at its release.
  script.pushText("enterText", "-6");
  view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{40, 10}, MouseEvent::kPrimaryButton));
  view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{40, 10}, 0));
  now_ += ParamControlView::kDoubleClickMs / 2;
  view_->mouseDown(MouseEvent(MouseEvent::kPressed, Point{41, 11}, MouseEvent::kPrimaryButton));
  EXPECT_NEAR(valueOf(gain.get()), 0.0, 1e-6);
  view_->mouseUp(MouseEvent(MouseEvent::kReleased, Point{41, 11}, 0));
  EXPECT_NEAR(valueOf(gain.get()), -6.0, 1e-4);
  EXPECT_TRUE(script.wasAsked("enterText: Gain: Value (-15.00 to 15.00):")) << control_->tooltipText();

  struct Typed {
    const char* text;
    bool taken;
    double after;
  };
  for (const Typed& t : {Typed{"\u22126", true, -6}, Typed{" 4.5 ", true, 4.5}, Typed{"loud", false, 4.5},
                         Typed{"", false, 4.5}, Typed{"99", true, 15}}) {
    script.pushText("enterText", t.text);
    EXPECT_TRUE(key(KeyEvent::kReturn));
    EXPECT_NEAR(valueOf(gain.get()), t.after, 1e-4) << t.text;
    EXPECT_EQ(control_->setText(t.text), t.taken) << t.text;
  }
  const size_t edits = controller_.edits.size();
  EXPECT_TRUE(key(KeyEvent::kReturn)) << "canceled: nothing queued";
  EXPECT_NEAR(valueOf(gain.get()), 15.0, 1e-4);
  EXPECT_EQ(controller_.edits.size(), edits);
}

// A shelf's Q shows and reads as the speaker EQ's Q formatter writes it.
TEST_F(ParamControlViewTest, ATypedShelfQReadsThroughTheQFormatter) {
  auto type = makeObject<ListParam>(CString("eqtype1"));
  for (const char* entry : {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"}) type->appendString(String(entry));
  type->setValue(Variant(int32_t{1}), false);
  auto q = makeObject<FloatParam>(0.1, 10.0, CString("eqq1"));
  auto formatter = makeObject<EqQFormatter>(type.get(), q.get());
  q->setFormatter(formatter.get());
  make(q.get(), ParamControlView::kBox, "Q");
  EXPECT_TRUE(control_->setText("25"));
  EXPECT_NEAR(valueOf(q.get()), 1.25, 1e-4);
  EXPECT_EQ(control_->valueText(), "25.00");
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
  press(80, {20});
  EXPECT_FALSE(key(KeyEvent::kUp));
  EXPECT_FALSE(control_->enterText());
  EXPECT_EQ(valueOf(gain.get()), 0.0);
  EXPECT_EQ(controller_.changes, before);
}

TEST_F(ParamControlViewTest, TheTooltipSaysWhatTheControlSetsAndItsRange) {
  auto volume = makeObject<FloatParam>(-80.0, 10.0, CString("volume"));
  auto list = makeObject<ListParam>(CString("eqtype1"));
  for (const char* entry : {"Bell", "Notch"}) list->appendString(String(entry));
  auto mute = makeObject<Parameter>(CString("mute"));
  struct Tip {
    IParameter* parameter;
    const char* title;
    const char* description;
    const char* expected;
  };
  for (const Tip& t : {Tip{volume.get(), "Volume", "", "Volume: -80.00 to 10.00"},
                       Tip{list.get(), "", "Band 1 type", "Band 1 type: Bell, Notch"},
                       Tip{mute.get(), "Mute", "", "Mute: On or Off"}}) {
    make(t.parameter, ParamControlView::kBox, t.title);
    control_->setDescription(t.description);
    TooltipEvent show(TooltipEvent::kShow, Point{10, 10});
    EXPECT_TRUE(control_->handleEvent(show));
    EXPECT_TRUE(show.visible);
    EXPECT_EQ(show.text, t.expected);
    view_->release();
    view_ = nullptr;
  }
}

// A row: the title has its column, a press on it changes nothing; the ends
// of a number step it, its bar between them takes drags only.
TEST_F(ParamControlViewTest, ARowStepsANumberAtItsEndsAndDragsItOnTheBarBetween) {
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
                         Press{20, 1} /* the title */, Press{bar.left + 50, 1}, Press{bar.left, 1}}) {
    press(p.x);
    EXPECT_EQ(valueOf(level.get()), p.expected) << "press at " << p.x;
  }
  EXPECT_EQ(controller_.edits.size(), 10u) << "one edit for each press on the control";
  press(bar.left + 10, {bar.left + 50});
  EXPECT_EQ(valueOf(level.get()), 5.0) << "40 columns of 100 over 0 to 10";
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
