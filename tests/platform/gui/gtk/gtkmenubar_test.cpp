// A form's menu bar on a real X server (Xvfb, started here): it shows above
// the form's views, whose place the window tells a program looking at the
// screen; choosing an entry runs its command and an entry whose command's
// check says no cannot be chosen.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menubar.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "platform/text/unknownimplementation.h"
#include "tests/platform/gui/gtk/gtkdisplayfixture.h"
#include "tests/platform/gui/testcommands.h"

namespace {

class GtkMenuBarTest : public GtkDisplayFixture {};

TEST_F(GtkMenuBarTest, TheMenuBarShowsAboveTheViewsAndItsEntriesRunTheirCommands) {
  auto* commands = new TestCommands;
  CommandTable::instance().addHandler(commands);
  auto* fill = new Swatch(Color::make(200, 160, 32));
  FormFactory::instance().registerForm("Menus", [fill] {
    auto* root = new NativeView;
    root->setSize(Rect{0, 0, 320, 200});
    root->setUserControl(fill);
    return root;
  });
  auto* bar = new MenuBar;
  auto* file = new Menu;
  file->setTitle(u"File");
  file->addCommandItem(u"Open", "Test", "Open");
  file->addSeparator();
  file->addCommandItem(u"Locked", "Test", "Locked");
  bar->addMenu(file);
  file->release();
  GtkFormPresenter* forms = GtkDisplay::instance().getFormPresenter();
  forms->setMenuBar("Menus", bar);
  bar->release();  // the presenter keeps its own
  int ox = 0, oy = 0;
  ASSERT_NE(showForm("Menus", ox, oy), nullptr);
  GtkWidget* menuBar = forms->findMenuBar("Menus");
  ASSERT_NE(menuBar, nullptr);
  ASSERT_TRUE(waitFor([&] { return gtk_widget_get_mapped(menuBar); }));

  // A program looking at the screen finds the views below the bar, where
  // their pixels are, and the bar's title above them.
  ScreenGrabber screen;
  ScreenGrabber::Window window;
  ASSERT_TRUE(waitFor([&] { return screen.findWindow("Menus", window) && window.hasContentArea; }));
  EXPECT_EQ(window.contentX, ox);
  EXPECT_EQ(window.contentY, oy);
  EXPECT_EQ(window.contentWidth, 320);
  EXPECT_EQ(window.contentHeight, 200);
  EXPECT_GT(window.contentY, window.y);
  uint32_t pixel = 0;
  EXPECT_TRUE(waitFor([&] { return screen.readPixel(ox + 5, oy + 5, pixel) && pixel == rgbOf(fill->color); }))
      << std::hex << pixel;
  int titleX = 0, titleY = 0;
  ASSERT_TRUE(middleOf(findShownLabel(menuBar, "File"), titleX, titleY));
  EXPECT_LT(titleY, window.contentY);
  // A click on the views lands where the person clicked, below the bar.
  ASSERT_TRUE(screen.click(window.contentX + 30, window.contentY + 40));
  ASSERT_TRUE(waitFor([fill] { return !fill->presses.empty(); }));
  EXPECT_EQ(fill->presses[0].x, 30);
  EXPECT_EQ(fill->presses[0].y, 40);

  // The menu opens on its title; the entry chosen runs its command, the one
  // whose check says no is greyed.
  ASSERT_TRUE(clickLabel(menuBar, "File"));
  ASSERT_TRUE(waitFor([&] { return findShownLabel(menuBar, "Open") != nullptr; }));
  bool enabled = true;
  ASSERT_FALSE(forms->findMenuModel("Menus")->findAction("Locked", enabled).empty());
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(gtk_widget_is_sensitive(findShownLabel(menuBar, "Locked")));
  ASSERT_TRUE(clickLabel(menuBar, "Open"));
  ASSERT_TRUE(waitFor([commands] { return !commands->ran.empty(); }));
  EXPECT_EQ(commands->ran, (std::vector<std::string>{"Open"}));

  FormWindows::instance().closeWindow("Menus");
  forms->setMenuBar("Menus", nullptr);
  FormFactory::instance().registerForm("Menus", {});
  fill->release();
  CommandTable::instance().removeHandler(commands);
  commands->release();
}

}  // namespace
