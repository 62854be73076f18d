// Keys and context menus on a real X server (Xvfb, started here): a press
// gives the view under the pointer the focus and the keys typed then reach
// it (or, untaken, its parents and the command table); the secondary button
// shows the menu the views under it filled, whose chosen entry runs its
// command, and is no press of theirs; the view under the pointer gives the
// area its tooltip; Escape and Ctrl+W that no view takes close a window
// other than the main one. Keys and the mouse read the modifier keys alike.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/gtk/gtkformpresenter.h"
#include "platform/gui/gtk/gtkmenumodel.h"
#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/tooltipevent.h"
#include "platform/text/unknownimplementation.h"
#include "tests/platform/gui/gtk/gtkdisplayfixture.h"
#include "tests/platform/gui/gtk/loopmarker.h"
#include "tests/platform/gui/testcommands.h"

namespace {

/// A view that keeps the keys, presses and context requests it gets. It
/// takes keys when takesKeys; on a context request it adds its entries (run
/// by handler) and answers takesContext.
class Recorder final : public UnknownImplementation<IUserControl> {
 public:
  bool handleEvent(GuiEvent& event) override {
    if (event.eventClass == EventClass::kKey) {
      const auto& key = static_cast<KeyEvent&>(event);
      std::string written;
      if (!key.toCommandKey(written)) written = "?";
      keys.push_back((key.eventType == KeyEvent::kKeyDown ? "down " : "up ") + written);
      return takesKeys;
    }
    if (event.eventClass == EventClass::kMouse && event.eventType == MouseEvent::kPressed) {
      ++presses;
      if (DragOperation::detectDrag(view, static_cast<MouseEvent&>(event))) ++drags;
      return true;
    }
    if (event.eventClass == EventClass::kMouse && event.eventType == MouseEvent::kLeft) {
      ++lefts;
      return true;
    }
    if (event.eventClass == EventClass::kContextMenu) {
      auto& context = static_cast<ContextMenuEvent&>(event);
      contextAt.push_back(context.where);
      for (const std::string& entry : entries) {
        if (entry == "-")
          context.menu->addSeparator();
        else
          context.menu->addHandledCommandItem(std::u16string(entry.begin(), entry.end()), "Test", entry.c_str(),
                                              handler);
      }
      return takesContext;
    }
    if (event.eventClass == EventClass::kTooltip) {
      auto& tip = static_cast<TooltipEvent&>(event);
      tips.push_back(tip.eventType);
      if (tooltip.empty()) return false;
      tip.text = tooltip;
      tip.visible = tip.eventType != TooltipEvent::kHide;
      return true;
    }
    return false;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

  INativeView* view = nullptr;  // lent
  bool takesKeys = false;
  bool takesContext = false;
  std::vector<std::string> entries;
  ICommandTableHandler* handler = nullptr;  // lent
  std::vector<std::string> keys;
  std::vector<Point> contextAt;
  std::string tooltip;        // answered to tooltip events; empty: none
  std::vector<int32_t> tips;  // the tooltip events' types
  int presses = 0, drags = 0;
  int lefts = 0;  // the pointer left the view
};

class GtkInputTest : public GtkDisplayFixture {
 protected:
  void SetUp() override {
    GtkDisplayFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    commands_ = new TestCommands;
    CommandTable::instance().addHandler(commands_);
    // The form: two views side by side on a root.
    root_ = new Recorder;
    left_ = new Recorder;
    right_ = new Recorder;
    FormFactory::instance().registerForm("Input", [this] {
      auto* root = new NativeView;
      root->setSize(Rect{0, 0, 400, 200});
      root->setUserControl(root_);
      root_->view = root;
      int32_t x = 0;
      for (Recorder* r : {left_, right_}) {
        auto* child = new NativeView;
        child->setSize(Rect{x, 0, x + 200, 200});
        child->setUserControl(r);
        r->view = child;
        root->addView(child);
        child->release();
        x += 200;
      }
      return root;
    });
    host_ = showForm("Input", ox_, oy_);
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override {
    GtkDisplayFixture::TearDown();
    FormFactory::instance().registerForm("Input", {});
    for (Recorder* r : {root_, left_, right_})
      if (r) r->release();
    if (commands_) {
      CommandTable::instance().removeHandler(commands_);
      commands_->release();
    }
  }

  TestCommands* commands_ = nullptr;
  Recorder* root_ = nullptr;
  Recorder* left_ = nullptr;
  Recorder* right_ = nullptr;
  GtkViewHost* host_ = nullptr;
  int ox_ = 0, oy_ = 0;
};

// Keys and the mouse read the modifier keys through one translation: the
// logo key is Meta whether the keyboard reports it as Super or as Meta,
// and a held button is no modifier.
TEST(GtkViewHostModifiers, SuperAndMetaAreMetaAndButtonsAreNoModifier) {
  const struct {
    int state;
    uint32_t expected;
  } cases[] = {
      {0, 0},
      {GDK_SHIFT_MASK, KeyEvent::kShift},
      {GDK_CONTROL_MASK, KeyEvent::kCtrl},
      {GDK_ALT_MASK, KeyEvent::kAlt},
      {GDK_SUPER_MASK, KeyEvent::kMeta},
      {GDK_META_MASK, KeyEvent::kMeta},
      {GDK_SUPER_MASK | GDK_META_MASK, KeyEvent::kMeta},
      {GDK_HYPER_MASK | GDK_LOCK_MASK, 0},
      {GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK, 0},
      {GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_META_MASK | GDK_BUTTON1_MASK,
       KeyEvent::kShift | KeyEvent::kCtrl | KeyEvent::kAlt | KeyEvent::kMeta},
  };
  for (const auto& c : cases) {
    const uint32_t keys = GtkViewHost::modifiersOf(static_cast<GdkModifierType>(c.state));
    EXPECT_EQ(keys, c.expected) << std::hex << c.state;
    EXPECT_EQ(keys & ~MouseEvent::kModifierKeys, 0u) << std::hex << c.state;
  }
}

TEST_F(GtkInputTest, KeysReachTheClickedViewAndTheKeysNoViewTakesRunTheirCommands) {
  ASSERT_TRUE(CommandTable::instance().assignKey("Ctrl+K", "Test", "Keyed"));
  left_->takesKeys = true;
  ScreenGrabber screen;

  // Clicked, the left view has the focus: it takes the key, nothing else sees it.
  ASSERT_TRUE(screen.click(ox_ + 50, oy_ + 50));
  ASSERT_TRUE(waitFor([this] { return left_->presses == 1; }));
  EXPECT_EQ(host_->getFocus(), NativeView::from(left_->view));
  ASSERT_TRUE(screen.pressKey("a", {"Shift_L"}));
  ASSERT_TRUE(waitFor([this] { return left_->keys.size() == 2; }));
  EXPECT_EQ(left_->keys, (std::vector<std::string>{"down Shift+A", "up Shift+A"}));
  ASSERT_TRUE(screen.pressKey("k", {"Control_L"}));
  ASSERT_TRUE(waitFor([this] { return left_->keys.size() == 4; }));
  EXPECT_EQ(left_->keys[2], "down Ctrl+K");
  EXPECT_TRUE(commands_->ran.empty()) << "a key a view takes runs no command";

  // A click moves the focus to the right view, which takes no keys: its
  // parent gets them next, and the table runs the command of the key-down.
  ASSERT_TRUE(screen.click(ox_ + 250, oy_ + 50));
  ASSERT_TRUE(waitFor([this] { return right_->presses == 1; }));
  ASSERT_TRUE(screen.pressKey("k", {"Control_L"}));
  ASSERT_TRUE(waitFor([this] { return right_->keys.size() == 2 && root_->keys.size() == 2; }));
  EXPECT_EQ(right_->keys, (std::vector<std::string>{"down Ctrl+K", "up Ctrl+K"}));
  EXPECT_EQ(root_->keys, right_->keys);
  EXPECT_EQ(commands_->ran, (std::vector<std::string>{"Keyed"}));
  EXPECT_EQ(left_->keys.size(), 4u);

  // A key the table has no command for runs nothing.
  ASSERT_TRUE(screen.pressKey("F2"));
  ASSERT_TRUE(waitFor([this] { return right_->keys.size() == 4; }));
  EXPECT_EQ(right_->keys[2], "down F2");
  EXPECT_EQ(commands_->ran.size(), 1u);
  CommandTable::instance().removeKey("Ctrl+K");
}

// Escape and Ctrl+W that no view takes close a form's window, as its close
// button does; a view that takes them keeps its window; the main form's
// window stays whatever its views leave.
TEST_F(GtkInputTest, EscapeAndCtrlWThatNoViewTakesCloseTheWindowButNotTheMainOne) {
  ScreenGrabber screen;
  GtkFormPresenter* forms = GtkDisplay::instance().getFormPresenter();
  left_->takesKeys = true;
  ASSERT_TRUE(screen.click(ox_ + 50, oy_ + 50));
  ASSERT_TRUE(screen.pressKey("Escape"));
  ASSERT_TRUE(waitFor([this] { return left_->keys.size() == 2; }));
  EXPECT_TRUE(FormWindows::instance().isOpen("Input")) << "the view took it";

  for (const char* closeKey : {"Escape", "w"}) {
    host_ = host_ ? host_ : showForm("Input", ox_, oy_);
    ASSERT_NE(host_, nullptr) << closeKey;
    ASSERT_TRUE(screen.click(ox_ + 250, oy_ + 50));
    ASSERT_TRUE(std::string(closeKey) == "w" ? screen.pressKey("w", {"Control_L"}) : screen.pressKey(closeKey));
    EXPECT_TRUE(waitFor([] { return !FormWindows::instance().isOpen("Input"); })) << closeKey;
    EXPECT_EQ(forms->findWindow("Input"), nullptr) << closeKey;
    host_ = nullptr;
  }

  int quits = 0;
  forms->setMainForm("Input", [&quits] { ++quits; });
  host_ = showForm("Input", ox_, oy_);
  ASSERT_NE(host_, nullptr);
  const size_t seen = root_->keys.size();
  ASSERT_TRUE(screen.click(ox_ + 250, oy_ + 50));
  ASSERT_TRUE(screen.pressKey("Escape"));
  ASSERT_TRUE(screen.pressKey("w", {"Control_L"}));
  EXPECT_TRUE(waitFor([&] { return root_->keys.size() == seen + 4; }));
  EXPECT_TRUE(FormWindows::instance().isOpen("Input"));
  EXPECT_NE(forms->findWindow("Input"), nullptr);
  EXPECT_EQ(quits, 0);
  forms->setMainForm("", {});
}

// The left view has a tooltip, the right one none (nor has the root): the
// area shows the left one's while the pointer is over it, and the left view
// hears the pointer come, move and go.
TEST_F(GtkInputTest, TheViewUnderThePointerGivesTheAreaItsTooltip) {
  left_->tooltip = "Input volume: -84.00 dB to 10.00 dB";
  ScreenGrabber screen;
  auto shown = [this] {
    const char* text = gtk_widget_get_tooltip_text(host_->widget());
    return std::string(text ? text : "");
  };
  ASSERT_TRUE(screen.moveTo(ox_ + 50, oy_ + 50));
  ASSERT_TRUE(waitFor([&] { return shown() == left_->tooltip; })) << shown();
  ASSERT_TRUE(screen.moveTo(ox_ + 60, oy_ + 60));
  ASSERT_TRUE(waitFor([this] { return left_->tips.size() >= 2; }));
  EXPECT_EQ(left_->tips[0], TooltipEvent::kShow);
  EXPECT_EQ(left_->tips[1], TooltipEvent::kUpdate);
  ASSERT_TRUE(screen.moveTo(ox_ + 250, oy_ + 50));
  ASSERT_TRUE(waitFor([&] { return shown().empty(); })) << shown();
  EXPECT_EQ(left_->tips.back(), TooltipEvent::kHide);
  EXPECT_FALSE(right_->tips.empty()) << "asked, without an answer";
}

// A view hears the pointer leave it, for another view or off the window
// (a hover mark it drew goes with it), and off the window no tooltip is
// left showing.
TEST_F(GtkInputTest, AViewHearsThePointerLeaveAndOffTheWindowTheTooltipGoes) {
  left_->tooltip = "EQ band 8 Q: 0.10 to 12.50";
  ScreenGrabber screen;
  auto shown = [this] {
    const char* text = gtk_widget_get_tooltip_text(host_->widget());
    return std::string(text ? text : "");
  };
  ASSERT_TRUE(screen.moveTo(ox_ + 50, oy_ + 50));
  ASSERT_TRUE(waitFor([&] { return shown() == left_->tooltip; })) << shown();
  // Where the pointer was before this test is no concern: counted from here.
  const int left = left_->lefts, right = right_->lefts;
  ASSERT_TRUE(screen.moveTo(ox_ + 250, oy_ + 50));
  ASSERT_TRUE(waitFor([&] { return left_->lefts == left + 1; })) << "for the right view";
  ASSERT_TRUE(screen.moveTo(ox_ + 50, oy_ + 60));
  ASSERT_TRUE(waitFor([&] { return shown() == left_->tooltip && right_->lefts == right + 1; })) << shown();
  ASSERT_TRUE(screen.moveTo(ox_ + 50, oy_ + 400));  // below the 200-high window
  EXPECT_TRUE(waitFor([&] { return shown().empty() && left_->lefts == left + 2; })) << shown() << " " << left_->lefts;
  EXPECT_EQ(left_->tips.back(), TooltipEvent::kHide);
}

TEST_F(GtkInputTest, TheSecondaryButtonShowsTheMenuTheViewsFilledAndTheChosenEntryRunsItsCommand) {
  // The right view adds its entries and lets its parent add more; the root
  // view ends the request.
  right_->entries = {"Mute", "-", "Locked Solo"};
  right_->handler = commands_;
  root_->entries = {"Rename"};
  root_->takesContext = true;
  ScreenGrabber screen;
  ASSERT_TRUE(screen.click(ox_ + 260, oy_ + 70, 3));
  ASSERT_TRUE(waitFor(
      [this] { return host_->getContextMenu() && gtk_widget_get_mapped(GTK_WIDGET(host_->getContextMenu())); }));
  // Asked in their own coordinates; no press, no drag.
  ASSERT_EQ(right_->contextAt.size(), 1u);
  EXPECT_EQ(right_->contextAt[0].x, 60);
  EXPECT_EQ(right_->contextAt[0].y, 70);
  ASSERT_EQ(root_->contextAt.size(), 1u);
  EXPECT_EQ(root_->contextAt[0].x, 260);
  EXPECT_EQ(right_->presses + root_->presses + left_->presses, 0);
  EXPECT_EQ(right_->drags, 0);
  // An entry whose command's check says no cannot be chosen.
  bool enabled = true;
  EXPECT_FALSE(host_->getContextModel()->findAction("Locked Solo", enabled).empty());
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(host_->getContextModel()->findAction("Mute", enabled).empty());
  EXPECT_TRUE(enabled);

  // Chosen as a person would: the entry's command runs and the menu goes.
  ASSERT_TRUE(clickLabel(GTK_WIDGET(host_->getContextMenu()), "Mute"));
  ASSERT_TRUE(waitFor([this] { return !commands_->ran.empty() && !host_->getContextMenu(); }));
  EXPECT_EQ(commands_->ran, (std::vector<std::string>{"Mute"}));

  // Where nobody fills the menu, none shows; the left view got the focus.
  root_->entries.clear();
  ASSERT_TRUE(screen.click(ox_ + 50, oy_ + 50, 3));
  ASSERT_TRUE(waitFor([this] { return left_->contextAt.size() == 1 && root_->contextAt.size() == 2; }));
  // A menu shows from an idle: one queued behind it has run.
  ASSERT_TRUE(runQueued(kWaitMs));
  EXPECT_EQ(host_->getContextMenu(), nullptr);
  EXPECT_EQ(host_->getFocus(), NativeView::from(left_->view));
  EXPECT_EQ(left_->presses, 0);
}

}  // namespace
