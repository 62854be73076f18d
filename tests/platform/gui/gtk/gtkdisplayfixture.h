#pragma once
// What the window tests of the display backend share: one X server (Xvfb,
// started by the suite) with the backend started on it, a view that shows
// one colour, and helpers that open forms, find widgets on screen and wait
// in the run loop.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/drawevent.h"
#include "platform/text/unknownimplementation.h"
#include "tests/support/xvfbserver.h"

/// Fills its view with one colour, counts its draws and keeps the presses it
/// gets.
class Swatch final : public UnknownImplementation<IUserControl> {
 public:
  explicit Swatch(uint32_t color) : color(color) {}
  bool handleEvent(GuiEvent& event) override {
    if (event.eventClass == EventClass::kView && event.eventType == ViewEvent::kDraw) {
      auto& draw = static_cast<DrawEvent&>(event);
      draw.graphics->fillRect(Rect{0, 0, 10000, 10000}, Brush(color));
      ++draws;
      return true;
    }
    if (event.eventClass == EventClass::kMouse && event.eventType == MouseEvent::kPressed) {
      presses.push_back(static_cast<MouseEvent&>(event).where);
      return true;
    }
    return false;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

  uint32_t color;
  int draws = 0;
  std::vector<Point> presses;
};

class GtkDisplayFixture : public ::testing::Test {
 public:
  static constexpr int64_t kWaitMs = 20000;  // generous: the sanitizers and a loaded machine are slow

  static bool waitFor(const std::function<bool()>& done) { return RunLoop::instance().runUntil(done, kWaitMs); }

  /// A colour word as the screen's pixels read (0xRRGGBB).
  static uint32_t rgbOf(uint32_t color) {
    return Color::red(color) << 16 | Color::green(color) << 8 | Color::blue(color);
  }

  /// Opens form's window and waits until its views are painted and on
  /// screen: their host (lent) with the screen position of their top left
  /// corner in (ox, oy); null when that does not happen.
  static GtkViewHost* showForm(const std::string& form, int& ox, int& oy) {
    FormWindows::instance().openWindow(form);
    GtkViewHost* host = GtkDisplay::instance().getFormPresenter()->findHost(form);
    if (!host || !waitFor([host] { return host->countPaints() > 0 && gtk_widget_get_mapped(host->widget()); }))
      return nullptr;
    return GtkDisplay::toScreen(host->widget(), 0, 0, ox, oy) ? host : nullptr;
  }

  /// The first label below widget (itself included) that shows text and is
  /// on screen, lent; null when none is.
  static GtkWidget* findShownLabel(GtkWidget* widget, const std::string& text) {
    if (!widget) return nullptr;
    if (GTK_IS_LABEL(widget) && text == gtk_label_get_text(GTK_LABEL(widget)) && gtk_widget_get_mapped(widget) &&
        gtk_widget_get_width(widget) > 0)
      return widget;
    for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
      if (GtkWidget* found = findShownLabel(c, text)) return found;
    return nullptr;
  }

  /// Where the middle of widget is on the screen; false when it is not shown.
  static bool middleOf(GtkWidget* widget, int& x, int& y) {
    return widget &&
           GtkDisplay::toScreen(widget, gtk_widget_get_width(widget) / 2.0, gtk_widget_get_height(widget) / 2.0, x, y);
  }

  /// Waits until a label showing text is on screen below root, then clicks
  /// its middle as a person would; false when none showed.
  static bool clickLabel(GtkWidget* root, const std::string& text) {
    int x = 0, y = 0;
    if (!waitFor([&] { return middleOf(findShownLabel(root, text), x, y); })) return false;
    ScreenGrabber screen;
    return screen.click(x, y);
  }

 protected:
  // GTK opens its display once per process: every suite of the program
  // shares one X server, which lives until the process ends.
  static void SetUpTestSuite() {
    if (XvfbServer::program().empty()) return;
    started_ = !XvfbServer::shared().display().empty() && GtkDisplay::instance().start();
  }
  static void TearDownTestSuite() { GtkDisplay::instance().stop(); }
  void SetUp() override {
    if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(started_) << "the display did not start";
    RunLoop::instance().reset();
  }
  void TearDown() override { FormWindows::instance().closeAll(); }

  static inline bool started_ = false;
};
