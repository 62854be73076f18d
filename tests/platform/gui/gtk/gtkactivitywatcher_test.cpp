// Whether the user is at the application's windows: the X server's focus
// moves between two windows of the test's own, and away from both; and a
// move between them whose focus-in GTK gets late.

#include "platform/gui/gtk/gtkactivitywatcher.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "tests/platform/gui/gtk/focusinhold.h"
#include "tests/platform/gui/gtk/gtkdisplayfixture.h"
#include "tests/platform/gui/gtk/keyboardfocus.h"

namespace {

class GtkActivityWatcherTest : public GtkDisplayFixture {
 protected:
  void TearDown() override {
    GtkDisplayFixture::TearDown();
    for (const char* form : kForms) FormFactory::instance().registerForm(form, {});
  }
  static constexpr const char* kForms[] = {"ActivityA", "ActivityB"};

  /// Waits until what GLib has to do now (the watcher's look at the
  /// windows among it) is done.
  static bool settle() {
    bool ran = false;
    g_idle_add(
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &ran);
    return waitFor([&] { return ran; });
  }
  /// Opens the two forms' windows, each showing a colour, into windows;
  /// false when one does not show.
  bool openWindows(GtkWindow* (&windows)[2]) {
    GtkFormPresenter* forms = GtkDisplay::instance().getFormPresenter();
    for (int i = 0; i < 2; ++i) {
      FormFactory::instance().registerForm(kForms[i], [i] {
        auto* root = new NativeView;
        root->setSize(Rect{0, 0, 200, 100});
        root->setUserControl(new Swatch(i ? Color::make(0, 0, 200) : Color::make(200, 0, 0)));
        root->getUserControl()->release();  // the view holds it
        return root;
      });
      int x = 0, y = 0;
      if (!showForm(kForms[i], x, y) || !(windows[i] = forms->findWindow(kForms[i]))) return false;
    }
    return true;
  }
};

}  // namespace

TEST_F(GtkActivityWatcherTest, ReportsWhenNoneOfItsWindowsIsActiveAndWhenOneIsAgain) {
  GtkWindow* windows[2] = {};
  ASSERT_TRUE(openWindows(windows));
  setKeyboardFocus(windows[0]);
  ASSERT_TRUE(waitFor([&] { return gtk_window_is_active(windows[0]); }));

  std::vector<bool> reports;
  GtkActivityWatcher watcher([&](bool active) { reports.push_back(active); });
  watcher.start();
  // From one of its windows to the other: no change.
  setKeyboardFocus(windows[1]);
  ASSERT_TRUE(waitFor([&] { return gtk_window_is_active(windows[1]) && !gtk_window_is_active(windows[0]); }));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(reports.empty());
  // Away from all of them, and back.
  setKeyboardFocus(nullptr);
  ASSERT_TRUE(waitFor([&] { return !reports.empty(); }));
  EXPECT_FALSE(watcher.isActive());
  setKeyboardFocus(windows[0]);
  ASSERT_TRUE(waitFor([&] { return reports.size() >= 2; }));
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));

  // Stopped, it reports nothing more.
  watcher.stop();
  setKeyboardFocus(nullptr);
  ASSERT_TRUE(waitFor([&] { return !gtk_window_is_active(windows[0]); }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(GtkActivityWatcherTest, AMoveBetweenItsWindowsIsNoChangeWhenTheFocusInComesLate) {
  GtkWindow* windows[2] = {};
  ASSERT_TRUE(openWindows(windows));
  setKeyboardFocus(windows[0]);
  ASSERT_TRUE(waitFor([&] { return gtk_window_is_active(windows[0]); }));

  std::vector<bool> reports;
  GtkActivityWatcher watcher([&](bool active) { reports.push_back(active); });
  watcher.start();
  {
    // GTK has the focus-out of the first window but not yet the focus-in of
    // the second when the watcher looks.
    FocusInHold hold;
    setKeyboardFocus(windows[1]);
    ASSERT_TRUE(waitFor([&] { return hold.isHolding() && !gtk_window_is_active(windows[0]); }));
    ASSERT_TRUE(settle());
    ASSERT_FALSE(gtk_window_is_active(windows[1]));
    EXPECT_TRUE(reports.empty());
    hold.release();
  }
  ASSERT_TRUE(waitFor([&] { return gtk_window_is_active(windows[1]); }));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(watcher.isActive());

  // Leaving them still counts while the watcher has waited for a focus-in.
  setKeyboardFocus(nullptr);
  ASSERT_TRUE(waitFor([&] { return !reports.empty(); }));
  EXPECT_EQ(reports, (std::vector<bool>{false}));
}
