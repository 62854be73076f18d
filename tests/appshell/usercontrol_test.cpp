// The custom-drawn view base: event dispatch, construction rules, the view
// utilities, drawing through the recording port and into a PNG file.

#include "appshell/views/usercontrol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/views/dialogbuilder.h"
#include "appshell/views/visualstyle.h"
#include "core/object/translatedstring.h"
#include "params/components/component.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/headlessdialogbuilder.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/appshell/viewtesting.h"

namespace {

// Logs which operation each event reached.
class LoggingControl : public UserControl {
 public:
  using UserControl::UserControl;
  // Filled in call order. The dispatch test clears it before each event, so what it holds belongs
  // to one event.
  std::vector<std::string> log;

  // The comma notes the call first and then returns the base's own answer, so the results checked
  // in the dispatch test are the defaults of UserControl and not values made up here.
  bool onViewEvent1() override { return note("onViewEvent1"), UserControl::onViewEvent1(); }
  void onAttached(int32_t) override { note("onAttached"); }
  void onRemoved(int32_t) override { note("onRemoved"); }
  // Two event types arrive at this one operation. The argument goes into the logged name to tell
  // them apart.
  void onActivate(bool a) override { note(a ? "onActivate(true)" : "onActivate(false)"); }
  void onSize(const Point& s) override { note("onSize"), UserControl::onSize(s); }
  void onViewEvent7(const ViewEvent&) override { note("onViewEvent7"); }
  void onViewEvent8(int32_t, const ViewEvent&) override { note("onViewEvent8"); }
  void onDisplayEvent(const ViewEvent&) override { note("onDisplayEvent"); }
  void onStyleEvent(const ViewEvent&) override { note("onStyleEvent"); }
  void draw(const DrawEvent& e) override { note("draw"), UserControl::draw(e); }
  bool onMouseDown(const MouseEvent& e) override { return note("onMouseDown"), UserControl::onMouseDown(e); }
  bool onMouseUp(const MouseEvent& e) override { return note("onMouseUp"), UserControl::onMouseUp(e); }
  bool onMouseType2(const MouseEvent& e) override { return note("onMouseType2"), UserControl::onMouseType2(e); }
  bool onMouseMove(const MouseEvent& e) override { return note("onMouseMove"), UserControl::onMouseMove(e); }
  bool onMouseType4(const MouseEvent& e) override { return note("onMouseType4"), UserControl::onMouseType4(e); }
  bool onWheel(GuiEvent& e) override { return note("onWheel"), UserControl::onWheel(e); }
  bool onContextMenu(GuiEvent& e) override { return note("onContextMenu"), UserControl::onContextMenu(e); }
  bool onTooltip(GuiEvent& e) override { return note("onTooltip"), UserControl::onTooltip(e); }
  bool onGesture(const GestureEvent& e) override { return note("onGesture"), UserControl::onGesture(e); }
  bool onCategory6(GuiEvent& e) override { return note("onCategory6"), UserControl::onCategory6(e); }
  bool onKeyDown(GuiEvent& e) override { return note("onKeyDown"), UserControl::onKeyDown(e); }
  bool onKeyUp(GuiEvent& e) override { return note("onKeyUp"), UserControl::onKeyUp(e); }
  bool onCategory7Type0(GuiEvent& e) override { return note("onCategory7Type0"), UserControl::onCategory7Type0(e); }
  bool onCategory7Type1(GuiEvent& e) override { return note("onCategory7Type1"), UserControl::onCategory7Type1(e); }
  bool onCategory7Type2(GuiEvent& e) override { return note("onCategory7Type2"), UserControl::onCategory7Type2(e); }
  bool onCategory7Type3(GuiEvent& e) override { return note("onCategory7Type3"), UserControl::onCategory7Type3(e); }

 private:
  void note(const char* what) { log.emplace_back(what); }
};

// A view that paints a red left half, a blue right half, a green line
// across and a label.
class PaintingControl : public UserControl {
 public:
  using UserControl::UserControl;
  // Colors are written with alpha in the top byte and red in the lowest, so 0xFF0000FF is opaque
  // red. The order counts: the line comes after the two fills and so lies over both. For a view of
  // 40 by 20 the halves meet at x = 20.
  void draw(const DrawEvent& e) override {
    Rect r = getClientRect();
    IGraphics* g = e.graphics;
    g->fillRect(Rect{0, 0, r.right / 2, r.bottom}, Brush(0xFF0000FF));
    g->fillRect(Rect{r.right / 2, 0, r.right, r.bottom}, Brush(0xFFFF0000));
    g->drawLine(Point{0, 15}, Point{r.right - 1, 15}, Pen(0xFF00FF00, 1));
    g->drawText(Rect{0, 0, r.right, 12}, "Out 1", getDefaultFont(), Brush(0xFFFFFFFF), kAlignLeft);
  }
};

}  // namespace

TEST(UserControl, EventsReachTheirOperations) {
  using C = EventClass;
  // Classes the GUI library does not send a view.
  const C five = static_cast<C>(5), ten = static_cast<C>(10), fourteen = static_cast<C>(14);
  // One row for each pair of class and type, with the operation it must reach and the answer
  // handleEvent must give. An event that reaches no operation answers false.
  struct Row {
    EventClass eventClass;
    int32_t type;
    const char* operation;  // "" when none runs
    bool result;
  } rows[] = {
      {C::kKey, 0, "onKeyDown", false},
      {C::kKey, 1, "onKeyUp", false},
      {C::kKey, 2, "", false},
      {C::kMouse, 0, "onMouseDown", false},
      {C::kMouse, 1, "onMouseUp", false},
      {C::kMouse, 2, "onMouseType2", false},
      {C::kMouse, 3, "onMouseMove", true},
      {C::kMouse, 4, "onMouseType4", true},
      {C::kMouse, 5, "", false},
      {C::kWheel, 9, "onWheel", false},
      {C::kGesture, 0, "onGesture", false},
      {five, 0, "", false},
      {C::kCategory6, 3, "onCategory6", true},
      {C::kCategory7, 0, "onCategory7Type0", false},
      {C::kCategory7, 1, "onCategory7Type1", true},
      {C::kCategory7, 2, "onCategory7Type2", true},
      {C::kCategory7, 3, "onCategory7Type3", false},
      {C::kCategory7, 4, "", false},
      {C::kContextMenu, 0, "onContextMenu", false},
      {C::kTooltip, 1, "onTooltip", false},
      {ten, 0, "", false},
      {C::kView, 1, "onViewEvent1", false},
      {C::kView, 2, "onActivate(true)", true},
      {C::kView, 3, "onActivate(false)", true},
      {C::kView, 4, "onAttached", true},
      {C::kView, 5, "onRemoved", true},
      {C::kView, 6, "onSize", true},
      {C::kView, 7, "onViewEvent7", true},
      {C::kView, 8, "onViewEvent8", true},
      {C::kView, 9, "", false},
      {C::kDisplay, 0, "onDisplayEvent", true},
      {C::kStyle, 5, "onStyleEvent", true},
      {fourteen, 0, "", false},
  };
  ViewOf<LoggingControl> view(Rect{0, 0, 10, 10});
  for (const Row& row : rows) {
    view.control->log.clear();
    bool result;
    // Mouse and gesture operations take their own event types, so these rows need real MouseEvent
    // and GestureEvent objects. A plain ViewEvent serves for the others.
    if (row.eventClass == EventClass::kMouse) {
      MouseEvent e(row.type, Point{1, 1}, 0);
      result = view.control->handleEvent(e);
    } else if (row.eventClass == EventClass::kGesture) {
      GestureEvent e;
      result = view.control->handleEvent(e);
    } else {
      ViewEvent e(row.eventClass, row.type);
      result = view.control->handleEvent(e);
    }
    const int32_t eventClass = static_cast<int32_t>(row.eventClass);
    EXPECT_EQ(result, row.result) << eventClass << "/" << row.type;
    std::vector<std::string> expected;
    // With an empty name the expected list stays empty. Comparing whole lists also catches an
    // operation that runs twice or sets off a second logged one.
    if (*row.operation) expected.emplace_back(row.operation);
    EXPECT_EQ(view.control->log, expected) << eventClass << "/" << row.type;
  }
  // The draw event reaches draw.
  view.control->log.clear();
  // A draw event needs a graphics port. This one writes the calls into a recording, so no window
  // is needed.
  IGraphicsRecording* recording = GetGraphicsHelper()->createRecording();
  IGraphics* g = GetGraphicsHelper()->createRecordingGraphics(recording);
  DrawEvent draw(g, Rect{0, 0, 10, 10});
  EXPECT_TRUE(view.control->handleEvent(draw));
  EXPECT_EQ(view.control->log, std::vector<std::string>{"draw"});
  // The graphics was made on top of the recording and is released before it.
  g->release();
  recording->release();
}

// Width and height are judged separately. If only one is positive, the native view keeps its own
// left and top and takes just that extent: a given width of 105 - 5 = 100 moves the right edge to
// 3 + 100 = 103. The given position counts only when both are positive.
TEST(UserControl, ConstructionSizeRules) {
  struct Row {
    Rect size;
    Rect expected;
  } rows[] = {
      {{0, 0, 0, 0}, {3, 4, 13, 24}},     // nothing given: untouched
      {{5, 5, 105, 5}, {3, 4, 103, 24}},  // width only: right = left + 100
      {{5, 5, 5, 35}, {3, 4, 13, 34}},    // height only: bottom = top + 30
      {{1, 2, 51, 22}, {1, 2, 51, 22}},   // both: the rectangle
      {{10, 10, 0, -5}, {3, 4, 13, 24}},  // negative: untouched
  };
  for (const Row& row : rows) {
    // The native view's rectangle before the control attaches.
    NativeView::setDefaultSize(Rect{3, 4, 13, 24});
    // The default size is static and applies when the native view is made, so it has to be set
    // before this line.
    ViewOf<UserControl> view(row.size);
    Rect r;
    view.native->getSize(r);
    EXPECT_EQ(r, row.expected) << row.size.left << "," << row.size.top << "," << row.size.right << ","
                               << row.size.bottom;
  }
  // Put back to an empty rectangle, or native views made by later tests would start out at (3, 4).
  NativeView::setDefaultSize(Rect{});
}

TEST(UserControl, StyleAndTitleGoToTheNativeViewProperties) {
  ViewOf<UserControl> plain(Rect{0, 0, 10, 10});
  VariantValue v;
  EXPECT_FALSE(plain.native->getProperty(INativeView::kStyle, v));  // empty style: untouched
  EXPECT_FALSE(plain.native->getProperty(INativeView::kTitle, v));

  ViewOf<UserControl> styled(Rect{0, 0, 10, 10}, StyleFlags{0x10, 0x20}, String("Meter"));
  ASSERT_TRUE(styled.native->getProperty(INativeView::kStyle, v));
  // Both style words share one integer: the second fills the upper 32 bits and the first the
  // lower, here 0x2000000010.
  EXPECT_EQ(v.intValue, 0x20 * (int64_t{1} << 32) + 0x10);
  ASSERT_TRUE(styled.native->getProperty(INativeView::kTitle, v));
  EXPECT_EQ(String(v.text), String("Meter"));
  // The variant still holds the title's text and is cleared before it goes out of scope.
  VariantValueClear(v);
}

TEST(UserControl, WithoutANativeViewTheCreatorKeepsTheControl) {
  // With the class unregistered the constructor cannot get a native view. This is asserted,
  // because otherwise the rest would test an ordinary control.
  ASSERT_TRUE(PlugInManager::instance().unregisterClass(INativeView::kClassId));
  auto* control = new UserControl(Rect{0, 0, 100, 50}, StyleFlags{1, 2}, String("T"));
  // Registered again right after the construction, so that no failing check can leave later tests
  // without native views.
  NativeView::registerClass();
  // Alive and held once, by its creator; everything that needs the native
  // view does nothing.
  EXPECT_EQ(control->getNativeView(), nullptr);
  // No native view shares the control, so the release at the end drops the last reference.
  EXPECT_EQ(control->getRetainCount(), 1);
  EXPECT_TRUE(control->getClientRect().isEmpty());
  // The calls without a check need only return, with no native view to pass them on to.
  control->invalidate();
  control->updateClient();
  control->setStyle(StyleFlags{3, 4});
  EXPECT_EQ(control->getTheme(), nullptr);
  EXPECT_EQ(control->getFirstChildView(), nullptr);
  EXPECT_FALSE(control->onMouseDown(MouseEvent()));
  control->release();
}

TEST(UserControl, UtilitiesAndClones) {
  ViewOf<UserControl> view(Rect{5, 5, 45, 25});
  // The client rectangle starts at (0, 0) wherever the view lies: 45 - 5 = 40 wide and 25 - 5 = 20
  // high.
  EXPECT_EQ(view.control->getClientRect(), (Rect{0, 0, 40, 20}));
  view.control->invalidate();
  // Invalidating without an argument marks the whole client area, in client coordinates.
  EXPECT_EQ(view.native->getInvalidRect(), (Rect{0, 0, 40, 20}));
  view.control->updateClient();
  EXPECT_EQ(view.native->countRedraws(), 1);
  EXPECT_EQ(view.control->getFirstChildView(), nullptr);
  auto* child = new NativeView;
  view.native->addView(child);
  EXPECT_EQ(view.control->getFirstChildView(), child);
  // The parent holds its own reference by now, so the test can give up the one from new.
  child->release();

  auto* clone = static_cast<UserControl*>(view.control->clone());
  // A clone does not take over or copy the native view. It belongs to the caller alone, who
  // releases it.
  EXPECT_EQ(clone->getNativeView(), nullptr);
  clone->release();

  String text;
  // The lowest byte is red and is written first, and the alpha is left out: 0xFF0000FF becomes
  // #FF0000.
  UserControl::colorToString(0xFF0000FF, text);
  EXPECT_EQ(text, String("#FF0000"));
  // Compares addresses, not contents: every call returns the same font object.
  EXPECT_EQ(&UserControl::getDefaultFont(), &UserControl::getDefaultFont());
  EXPECT_EQ(UserControl::getDefaultFont().faceName, "DejaVu Sans");

  VisualStyle style(view.control->getVisualStyle());
  EXPECT_EQ(style.getTextColor(), 0xFF000000u);  // no "textcolor": the default
  EXPECT_EQ(style.getBackColor(), 0xFFFFFFFFu);
  // Set after the VisualStyle was made, and still found: colors are looked up at each call. A text
  // without alpha gives an opaque color.
  view.native->style().setValue("textcolor", "#00FF00");
  EXPECT_EQ(style.getTextBrush().color, 0xFF00FF00u);
  EXPECT_EQ(style.getTextFont(), UserControl::getDefaultFont());
  // A null style is allowed and gives the default colors.
  EXPECT_EQ(VisualStyle(nullptr).getBackBrush().color, 0xFFFFFFFFu);
}

TEST(UserControl, TheRecordingPortLogsExactlyTheCallsTheViewMakes) {
  ViewOf<PaintingControl> view(Rect{0, 0, 40, 20});
  IGraphicsRecording* recording = ViewRenderer::record(view.native);
  ASSERT_NE(recording, nullptr);
  // Asserted before the calls are read by index. The exact count also shows that the port adds no
  // calls of its own.
  ASSERT_EQ(recording->countCalls(), 4);
  EXPECT_STREQ(recording->getCall(0), "fillRect 0 0 20 20 #FF0000FF");
  // The recording writes red, green, blue, alpha, the reverse of the integer's bytes, so the blue
  // 0xFFFF0000 reads #0000FFFF.
  EXPECT_STREQ(recording->getCall(1), "fillRect 20 0 40 20 #0000FFFF");
  // The end point is 40 - 1 = 39, the last column of the view.
  EXPECT_STREQ(recording->getCall(2), "drawLine 0 15 39 15 #00FF00FF 1");
  EXPECT_STREQ(recording->getCall(3), "drawText 0 0 40 12 \"Out 1\" \"DejaVu Sans\" 12 0 #FFFFFFFF 1");
  recording->release();
}

TEST(UserControl, AViewWrittenAsPngReadsBackWithItsPixels) {
  ViewOf<PaintingControl> view(Rect{0, 0, 40, 20});
  std::string path = ::testing::TempDir() + "usercontrol-view.png";
  // At scale 2 the view of 40 by 20 becomes a picture 80 pixels wide, and the points checked below
  // are doubled as well.
  ASSERT_TRUE(writeViewPng(view.control, path, 2.f));
  writeViewPngForReview(view.control, "usercontrol-painting");
  auto* read = static_cast<CairoBitmap*>(GetGraphicsHelper()->loadImage(path.c_str()));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getWidth(), 80);
  EXPECT_EQ(read->getPixel(10, 10), 0xFF0000FFu);  // left half: red
  EXPECT_EQ(read->getPixel(70, 10), 0xFFFF0000u);  // right half: blue
  // The line at y = 15 is one unit thick and covers the pixel rows 30 and 31 at this scale. One
  // row is checked in each half.
  EXPECT_EQ(read->getPixel(10, 31), 0xFF00FF00u);  // on the line: green, over both halves
  EXPECT_EQ(read->getPixel(70, 30), 0xFF00FF00u);
  read->release();
}

TEST(DialogBuilder, GetsTheThemeAndStringTableAndRunsAView) {
  DialogBuilder builder;
  // The cast relies on the headless builder being the one in use. It lets the test see which theme
  // and string table were handed over.
  auto* headless = static_cast<HeadlessDialogBuilder*>(builder.getBuilder());
  ASSERT_NE(headless, nullptr);
  EXPECT_EQ(headless->getTheme(), Component::getApplicationTheme());
  EXPECT_EQ(headless->getTranslations(), TranslatedString::getTable());
  ViewOf<UserControl> view(Rect{0, 0, 10, 10}, StyleFlags{}, String("Options"));
  // The answer is queued before the dialog runs. The headless builder takes its result from the
  // script and waits for no user.
  AnswerScript::instance().push("runDialog", 1);
  EXPECT_EQ(builder.runDialog(view.native, 0), 1);
  // The script logs the question with the view's title, which shows that the title given to the
  // constructor reached the dialog.
  EXPECT_TRUE(AnswerScript::instance().wasAsked("runDialog: Options"));
}
