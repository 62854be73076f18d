// The display backend on a real X server (Xvfb, started here): form windows
// show their views' pixels, repaint only what changed and take clicks and
// drags (with the drag's icon), alerts take a person's click, and the loop
// sleeps while nothing happens.

#include "platform/gui/gtk/gtkdisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/alert.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/gtkdialogbuilder.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/dragevent.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/idraghandler.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/unknownimplementation.h"
#include "tests/platform/gui/gtk/gtkdisplayfixture.h"

namespace {

/// A view that starts a drag when a press becomes one (else counts a click),
/// and keeps how each drag ended.
class DragSource final : public UnknownImplementation<IUserControl> {
 public:
  bool handleEvent(GuiEvent& event) override {
    if (event.eventClass == EventClass::kMouse && event.eventType == MouseEvent::kReleased) ++releases;
    if (event.eventClass != EventClass::kMouse || event.eventType != MouseEvent::kPressed) return false;
    if (!DragOperation::detectDrag(view, static_cast<MouseEvent&>(event))) {
      ++clicks;
      return true;
    }
    auto* op = new DragOperation;
    op->addItem(this);
    if (icon) op->setIcon(icon);
    results.push_back(op->run());
    endings.push_back(op->getEnding());
    op->release();
    return true;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }
  INativeView* view = nullptr;  // lent
  IImage* icon = nullptr;       // lent: the drag's icon, when set
  int clicks = 0, releases = 0;
  std::vector<DropResult> results;
  std::vector<int32_t> endings;
};

/// A view that takes every drop and counts what its handlers get.
class DropTarget final : public UnknownImplementation<IUserControl> {
 public:
  class Handler final : public UnknownImplementation<IDragHandler> {
   public:
    explicit Handler(DropTarget& t) : t_(t) {}
    bool dragEnter(const DragEvent&) override { return ++t_.enters, true; }
    bool dragOver(const DragEvent&) override { return true; }
    bool dragLeave(const DragEvent&) override { return ++t_.leaves, true; }
    bool drop(const DragEvent& e) override {
      t_.dropAt = e.where;
      if (t_.onDrop) t_.onDrop();
      return ++t_.drops, true;
    }
    bool afterDrag() override { return true; }
    bool hasSprite() const override { return false; }

   private:
    DropTarget& t_;
  };
  bool handleEvent(GuiEvent&) override { return false; }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent& e) override {
    e.session->setDropResult(DropResult::kTargetPlaces);
    return new Handler(*this);
  }
  IUnknown* getController() override { return nullptr; }
  int enters = 0, leaves = 0, drops = 0;
  Point dropAt;
  std::function<void()> onDrop;  // called as a drop arrives
};

/// The "Drags" form while it lives: the source on the left half; on the
/// right the target holding a card that takes no drags (the target under it
/// takes them). Its window closes when it goes.
struct DragsForm {
  DragSource* source = new DragSource;
  DropTarget* target = new DropTarget;
  Swatch* card = new Swatch(Color::make(0, 0, 220));

  DragsForm() {
    FormFactory::instance().registerForm("Drags", [this] {
      auto* root = new NativeView;
      root->setSize(Rect{0, 0, 400, 200});
      auto* left = new NativeView;
      left->setSize(Rect{0, 0, 200, 200});
      left->setUserControl(source);
      source->view = left;
      auto* right = new NativeView;
      right->setSize(Rect{200, 0, 400, 200});
      right->setUserControl(target);
      auto* inner = new NativeView;
      inner->setSize(Rect{50, 50, 150, 150});
      inner->setUserControl(card);
      right->addView(inner);
      root->addView(left);
      root->addView(right);
      for (NativeView* v : {left, right, inner}) v->release();
      return root;
    });
  }
  ~DragsForm() {
    FormWindows::instance().closeWindow("Drags");
    FormFactory::instance().registerForm("Drags", {});
    for (IUnknown* u : std::initializer_list<IUnknown*>{source, target, card}) u->release();
  }
};

bool screenPoint(GtkWidget* widget, double x, double y, int& sx, int& sy) {
  return GtkDisplay::toScreen(widget, x, y, sx, sy);
}

GtkWidget* findNamed(GtkWidget* widget, const char* name) { return GtkDisplay::findWidget(widget, name); }

class GtkDisplayTest : public GtkDisplayFixture {};

TEST_F(GtkDisplayTest, AFormsWindowShowsItsViewsPixelsAndTakesClicksAndRepaints) {
  auto* back = new Swatch(Color::make(200, 0, 0));
  auto* inner = new Swatch(Color::make(0, 0, 220));
  FormFactory::instance().registerForm("Swatches", [back, inner] {
    auto* root = new NativeView;
    root->setSize(Rect{0, 0, 300, 200});
    root->setUserControl(back);
    auto* child = new NativeView;
    child->setSize(Rect{100, 50, 200, 150});
    child->setUserControl(inner);
    root->addView(child);
    child->release();
    return root;
  });
  FormWindows::instance().openWindow("Swatches");
  GtkFormPresenter* forms = GtkDisplay::instance().getFormPresenter();
  GtkViewHost* host = forms->findHost("Swatches");
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(waitFor([host] { return host->countPaints() > 0 && gtk_widget_get_mapped(host->widget()); }));
  // What the server shows, not what we drew offscreen.
  ScreenGrabber screen;
  ASSERT_TRUE(screen.isOpen());
  int ox = 0, oy = 0;
  ASSERT_TRUE(screenPoint(host->widget(), 0, 0, ox, oy));
  uint32_t pixel = 0;
  ASSERT_TRUE(waitFor([&] { return screen.readPixel(ox + 20, oy + 20, pixel) && pixel == rgbOf(back->color); }))
      << std::hex << pixel;
  ASSERT_TRUE(screen.readPixel(ox + 150, oy + 100, pixel));
  EXPECT_EQ(pixel, rgbOf(inner->color)) << std::hex << pixel;

  // A person's click reaches the view under it, in its own coordinates.
  ASSERT_TRUE(screen.click(ox + 130, oy + 70));
  ASSERT_TRUE(waitFor([inner] { return !inner->presses.empty(); }));
  EXPECT_EQ(inner->presses[0].x, 30);
  EXPECT_EQ(inner->presses[0].y, 20);
  EXPECT_TRUE(back->presses.empty());

  // An invalidated view reaches the screen without anything else waking the loop.
  inner->color = Color::make(0, 180, 0);
  NativeView* child = NativeView::from(host->root()->getChild(0));
  child->invalidate(Rect{0, 0, 100, 100});
  EXPECT_TRUE(waitFor([&] { return screen.readPixel(ox + 150, oy + 100, pixel) && pixel == rgbOf(inner->color); }))
      << std::hex << pixel;

  // So does a view that asks to be drawn at once (how the meters update).
  inner->color = Color::make(230, 230, 0);
  child->redraw(Rect{0, 0, 100, 100});
  EXPECT_TRUE(waitFor([&] { return screen.readPixel(ox + 150, oy + 100, pixel) && pixel == rgbOf(inner->color); }))
      << std::hex << pixel;

  FormWindows::instance().closeWindow("Swatches");
  EXPECT_EQ(forms->findWindow("Swatches"), nullptr);
  FormFactory::instance().registerForm("Swatches", {});
  back->release();
  inner->release();
}

TEST_F(GtkDisplayTest, AnAlertIsAnsweredByThePersonsClickOnItsButton) {
  Alert::clearAnswers();
  GtkAlertPresenter* alerts = GtkDisplay::instance().getAlertPresenter();
  for (int button : {1, 0}) {
    std::string seenText;
    bool clicked = false;
    // Runs inside the alert's wait: finds the button once it is on screen and clicks it.
    struct Clicker {
      GtkAlertPresenter* alerts;
      int button;
      std::string* seenText;
      bool* clicked;
    } clicker{alerts, button, &seenText, &clicked};
    const guint source = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
          auto* c = static_cast<Clicker*>(data);
          GtkWindow* window = c->alerts->getShownWindow();
          if (!window || !gtk_widget_get_mapped(GTK_WIDGET(window))) return G_SOURCE_CONTINUE;
          const std::string name = "alert-button-" + std::to_string(c->button);
          GtkWidget* target = findNamed(GTK_WIDGET(window), name.c_str());
          GtkWidget* label = findNamed(GTK_WIDGET(window), "alert-text");
          int x = 0, y = 0;
          if (!target || !label || gtk_widget_get_width(target) <= 0 ||
              !screenPoint(target, gtk_widget_get_width(target) / 2.0, gtk_widget_get_height(target) / 2.0, x, y))
            return G_SOURCE_CONTINUE;
          *c->seenText = gtk_label_get_text(GTK_LABEL(label));
          ScreenGrabber screen;
          *c->clicked = screen.click(x, y);
          return G_SOURCE_REMOVE;
        },
        &clicker);
    auto* alert = new Alert;
    alert->setTitle(u"Checking");
    alert->setQuestion(u"Remove the speaker from the room?", AlertKind::kInformation);
    const int32_t answer = alert->run();
    alert->release();
    if (!clicked) g_source_remove(source);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, button);
    EXPECT_EQ(seenText, "Remove the speaker from the room?");
    EXPECT_EQ(alerts->getShownWindow(), nullptr);
  }
}

TEST_F(GtkDisplayTest, ADialogThatOnlyTellsHasOKAlone) {
  auto* view = new NativeView;
  view->setSize(Rect{0, 0, 200, 100});
  IDialogBuilder* builder = nullptr;
  ASSERT_EQ(PlugInManager::instance().createInstance(IDialogBuilder::kClassId, IDialogBuilder::iid,
                                                     reinterpret_cast<void**>(&builder)),
            kResultOk);
  struct Seen {
    bool ok = false;
    bool cancel = true;
  } seen;
  // Inside the dialog's wait: looks at its buttons once it shows, then answers OK.
  const guint source = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* s = static_cast<Seen*>(data);
        GtkWindow* window = GtkDialogBuilder::getShownWindow();
        GtkWidget* ok = window ? findNamed(GTK_WIDGET(window), "dialog-button-ok") : nullptr;
        if (!ok || !gtk_widget_get_mapped(ok)) return G_SOURCE_CONTINUE;
        s->ok = true;
        s->cancel = findNamed(GTK_WIDGET(window), "dialog-button-cancel") != nullptr;
        g_signal_emit_by_name(ok, "clicked");
        return G_SOURCE_REMOVE;
      },
      &seen);
  const int32_t answer = builder->runDialog(view, IDialogBuilder::kTellOnly | 0x40, 0, 0);
  if (!seen.ok) g_source_remove(source);
  EXPECT_TRUE(seen.ok);
  EXPECT_FALSE(seen.cancel) << "nothing to cancel";
  EXPECT_EQ(answer, 1);
  builder->release();
  view->release();
}

TEST_F(GtkDisplayTest, ADialogShowsItsViewAndAnswersTheButtonClicked) {
  auto* swatch = new Swatch(Color::make(0, 160, 160));
  auto* view = new NativeView;
  view->setSize(Rect{0, 0, 200, 100});
  view->setUserControl(swatch);
  IDialogBuilder* builder = nullptr;
  ASSERT_EQ(PlugInManager::instance().createInstance(IDialogBuilder::kClassId, IDialogBuilder::iid,
                                                     reinterpret_cast<void**>(&builder)),
            kResultOk);
  ASSERT_NE(builder, nullptr);
  uint32_t pixel = 0;
  bool clicked = false;
  struct Clicker {
    uint32_t* pixel;
    bool* clicked;
    GtkWindow* window = nullptr;
  } clicker{&pixel, &clicked};
  // Inside the dialog's wait: reads the view's pixel once it is on screen, then clicks OK.
  const guint source = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Clicker*>(data);
        GtkWindow* window = GtkDialogBuilder::getShownWindow();
        GtkWidget* ok = window ? findNamed(GTK_WIDGET(window), "dialog-button-ok") : nullptr;
        int x = 0, y = 0, vx = 0, vy = 0;
        if (!ok || !gtk_widget_get_mapped(ok) || gtk_widget_get_width(ok) <= 0 ||
            !screenPoint(ok, gtk_widget_get_width(ok) / 2.0, gtk_widget_get_height(ok) / 2.0, x, y) ||
            !screenPoint(GTK_WIDGET(window), 0, 0, vx, vy))
          return G_SOURCE_CONTINUE;
        ScreenGrabber screen;
        if (!screen.readPixel(vx + 100, vy + 50, *c->pixel) || *c->pixel == 0) return G_SOURCE_CONTINUE;
        *c->clicked = screen.click(x, y);
        return G_SOURCE_REMOVE;
      },
      &clicker);
  const int32_t answer = builder->runDialog(view, 0, 0, 0);
  if (!clicked) g_source_remove(source);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(pixel, rgbOf(swatch->color)) << std::hex << pixel;
  EXPECT_EQ(GtkDialogBuilder::getShownWindow(), nullptr);
  builder->release();
  view->release();
  swatch->release();
}

TEST_F(GtkDisplayTest, APressThatMovesDragsToTheViewUnderThePointerAndAClickStaysAClick) {
  DragsForm form;
  int ox = 0, oy = 0;
  ASSERT_NE(showForm("Drags", ox, oy), nullptr);
  ScreenGrabber screen;

  ASSERT_TRUE(screen.click(ox + 50, oy + 50));
  ASSERT_TRUE(waitFor([&form] { return form.source->clicks == 1; }));
  EXPECT_TRUE(form.source->endings.empty());

  // Released over the card: the target gets one enter and the drop, in its
  // own coordinates.
  ASSERT_TRUE(screen.drag(ox + 50, oy + 50, ox + 300, oy + 100));
  ASSERT_TRUE(waitFor([&form] { return form.source->endings.size() == 1; }));
  EXPECT_EQ(form.source->endings[0], IDragOperation::kDropped);
  EXPECT_EQ(form.source->results[0], DropResult::kTargetPlaces);
  EXPECT_EQ(form.target->enters, 1);
  EXPECT_EQ(form.target->drops, 1);
  EXPECT_EQ(form.target->dropAt.x, 100);
  EXPECT_EQ(form.target->dropAt.y, 100);
  EXPECT_EQ(form.source->clicks, 1);
  EXPECT_TRUE(form.card->presses.empty());
}

TEST_F(GtkDisplayTest, EscapeBreaksADragOffAndTheRestOfItsPressReachesNoView) {
  DragsForm form;
  int ox = 0, oy = 0;
  ASSERT_NE(showForm("Drags", ox, oy), nullptr);
  ScreenGrabber screen;

  // Held over the target, Escape: the drag ends canceled with the target
  // left, and the release after it drops nothing and reaches no view. The
  // drag runs inside the press's handler, so the person's steps are taken
  // from the loop, each once the one before has shown.
  struct Person {
    ScreenGrabber* screen;
    DragSource* source;
    DropTarget* target;
    int ox, oy;
    int step = 0;
  } person{&screen, form.source, form.target, ox, oy};
  const guint steps = g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Person*>(data);
        if (p->step == 0) {
          p->step =
              p->screen->pressButton(p->ox + 50, p->oy + 50) && p->screen->moveTo(p->ox + 300, p->oy + 100) ? 1 : 9;
        } else if (p->step == 1 && p->target->enters == 1) {
          p->step = p->screen->pressKey("Escape") ? 2 : 9;
        } else if (p->step == 2 && p->source->endings.size() == 1) {
          p->step = p->screen->moveTo(p->ox + 320, p->oy + 120) && p->screen->releaseButton() ? 3 : 9;
        }
        return p->step >= 3 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
      },
      &person);
  const bool done = waitFor([&person] { return person.step >= 3; });
  if (!done) g_source_remove(steps);
  ASSERT_EQ(person.step, 3);
  ASSERT_EQ(form.source->endings.size(), 1u);
  EXPECT_EQ(form.source->endings[0], IDragOperation::kCanceled);
  EXPECT_EQ(form.target->leaves, 1);
  // A later click on the card comes in behind that release: once the card
  // has it, the release has been dealt with.
  ASSERT_TRUE(screen.click(ox + 300, oy + 100));
  ASSERT_TRUE(waitFor([&form] { return !form.card->presses.empty(); }));
  EXPECT_EQ(form.target->drops, 0);
  EXPECT_EQ(form.source->releases, 0);
  EXPECT_EQ(form.source->clicks, 0);
  ASSERT_EQ(form.card->presses.size(), 1u) << "only the later click";
  EXPECT_EQ(form.card->presses[0].x, 50);
  EXPECT_EQ(form.card->presses[0].y, 50);

  // The next press is a press again: a click stays a click, its release arrives.
  ASSERT_TRUE(screen.click(ox + 50, oy + 50));
  ASSERT_TRUE(waitFor([&form] { return form.source->clicks == 1 && form.source->releases == 1; }));
  EXPECT_EQ(form.source->endings.size(), 1u);
}

TEST_F(GtkDisplayTest, AMeterFrameRepaintsOnlyTheMetersRectangleAndTheTilesItTouches) {
  // Four thin meters on a 400 by 300 window, the third across two tiles.
  const Rect meters[] = {{10, 10, 110, 20}, {10, 40, 110, 50}, {200, 200, 300, 210}, {300, 10, 390, 20}};
  auto* back = new Swatch(Color::make(60, 60, 60));
  std::vector<Swatch*> swatches;
  for (int i = 0; i < 4; ++i) swatches.push_back(new Swatch(Color::make(200, 40 * i, 0)));
  FormFactory::instance().registerForm("Meters", [&] {
    auto* root = new NativeView;
    root->setSize(Rect{0, 0, 400, 300});
    root->setUserControl(back);
    for (int i = 0; i < 4; ++i) {
      auto* meter = new NativeView;
      meter->setSize(meters[i]);
      meter->setUserControl(swatches[static_cast<size_t>(i)]);
      root->addView(meter);
      meter->release();
    }
    return root;
  });
  int ox = 0, oy = 0;
  GtkViewHost* host = showForm("Meters", ox, oy);
  ASSERT_NE(host, nullptr);
  ScreenGrabber screen;
  uint32_t pixel = 0;
  auto shows = [&](int x, int y, uint32_t color) {
    return screen.readPixel(ox + x, oy + y, pixel) && pixel == rgbOf(color);
  };
  ASSERT_TRUE(waitFor([&] { return shows(395, 295, back->color) && shows(250, 205, swatches[2]->color); }))
      << std::hex << pixel;
  const int64_t tiles = host->countTilesMade();
  std::vector<int> draws;
  for (Swatch* s : swatches) draws.push_back(s->draws);
  const int backDraws = back->draws;

  // A meter frame: the third meter asks to be drawn at once.
  swatches[2]->color = Color::make(0, 200, 255);
  NativeView::from(host->root()->getChild(2))->redraw(Rect{0, 0, 100, 10});
  ASSERT_TRUE(waitFor([&] { return shows(250, 205, swatches[2]->color); })) << std::hex << pixel;
  EXPECT_EQ(host->getLastDamage(), (std::vector<Rect>{meters[2]}));
  const int t = GtkBackingStore::kTile;  // 64: the meter lies in the fourth row of tiles, across two
  EXPECT_EQ(host->getLastTiles(),
            (std::vector<Rect>{Rect{3 * t, 3 * t, 4 * t, 4 * t}, Rect{4 * t, 3 * t, 5 * t, 4 * t}}));
  EXPECT_EQ(host->countTilesMade(), tiles + 2);
  EXPECT_EQ(swatches[2]->draws, draws[2] + 1);
  EXPECT_EQ(back->draws, backDraws + 1) << "under the meter";
  for (int i : {0, 1, 3}) EXPECT_EQ(swatches[static_cast<size_t>(i)]->draws, draws[static_cast<size_t>(i)]) << i;

  // The rest of the picture is as it was: the other meters, the window
  // around the meter in its own tiles and elsewhere.
  for (int i : {0, 1, 3}) {
    const Rect& m = meters[i];
    EXPECT_TRUE(shows((m.left + m.right) / 2, (m.top + m.bottom) / 2, swatches[static_cast<size_t>(i)]->color))
        << i << " " << std::hex << pixel;
  }
  EXPECT_TRUE(shows(250, 215, back->color)) << std::hex << pixel;
  EXPECT_TRUE(shows(195, 205, back->color)) << std::hex << pixel;
  EXPECT_TRUE(shows(5, 295, back->color)) << std::hex << pixel;

  FormWindows::instance().closeWindow("Meters");
  FormFactory::instance().registerForm("Meters", {});
  back->release();
  for (Swatch* s : swatches) s->release();
}

TEST_F(GtkDisplayTest, TheDragsIconFollowsThePointerAndIsOffTheScreenBeforeTheDropArrives) {
  DragsForm form;
  const uint32_t iconColor = Color::make(250, 160, 0);
  auto icon = adoptReference(CairoBitmap::create(20, 20, IBitmap::kOpaque, 1.f));
  ASSERT_TRUE(icon);
  if (auto port = adoptReference(CairoGraphics::create(icon.get())))
    port->fillRect(Rect{0, 0, 20, 20}, Brush(iconColor));
  form.source->icon = icon.get();
  int ox = 0, oy = 0;
  ASSERT_NE(showForm("Drags", ox, oy), nullptr);
  ScreenGrabber screen;

  // The icon stands 12 pixels right of and below the pointer. Each step is
  // taken from the loop (the drag runs inside the press's handler) once
  // the screen shows what the one before did.
  struct Person {
    ScreenGrabber* screen;
    DragsForm* form;
    uint32_t iconColor;
    int ox, oy;
    int step = 0;
    bool shows(int x, int y, uint32_t color) const {
      uint32_t pixel = 0;
      return screen->readPixel(ox + x, oy + y, pixel) && pixel == rgbOf(color);
    }
  } person{&screen, &form, iconColor, ox, oy};
  // What the drop does (a question it asks) shows without the icon: by the
  // time the drop arrives the screen no longer has it where the pointer let
  // go.
  int iconAtDrop = -1;
  form.target->onDrop = [&] { iconAtDrop = person.shows(322, 132, iconColor) ? 1 : 0; };
  const guint steps = g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Person*>(data);
        const uint32_t card = p->form->card->color;
        if (p->step == 0) {
          p->step =
              p->screen->pressButton(p->ox + 50, p->oy + 50) && p->screen->moveTo(p->ox + 280, p->oy + 80) ? 1 : 9;
        } else if (p->step == 1 && p->form->target->enters == 1 && p->shows(302, 102, p->iconColor)) {
          p->step = p->screen->moveTo(p->ox + 300, p->oy + 110) ? 2 : 9;
        } else if (p->step == 2 && p->shows(322, 132, p->iconColor) && p->shows(295, 95, card)) {
          // Where it was shows the card again.
          p->step = p->screen->releaseButton() ? 3 : 9;
        } else if (p->step == 3 && p->form->source->endings.size() == 1 && p->shows(322, 132, card)) {
          p->step = 4;  // dropped: the icon is gone
        }
        return p->step >= 4 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
      },
      &person);
  const bool done = waitFor([&person] { return person.step >= 4; });
  if (!done) g_source_remove(steps);
  EXPECT_EQ(person.step, 4);
  ASSERT_EQ(form.source->endings.size(), 1u);
  EXPECT_EQ(form.source->endings[0], IDragOperation::kDropped);
  EXPECT_EQ(iconAtDrop, 0) << "the icon still showed where the pointer let go when the drop arrived";
}

TEST_F(GtkDisplayTest, TheLoopSleepsWhileAWindowIsOpenAndNothingHappens) {
  auto* swatch = new Swatch(Color::make(40, 40, 40));
  FormFactory::instance().registerForm("Quiet", [swatch] {
    auto* root = new NativeView;
    root->setSize(Rect{0, 0, 120, 80});
    root->setUserControl(swatch);
    return root;
  });
  FormWindows::instance().openWindow("Quiet");
  GtkViewHost* host = GtkDisplay::instance().getFormPresenter()->findHost("Quiet");
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(waitFor([host] { return host->countPaints() > 0; }));
  // Let the first frames settle, then count the passes of a quiet second.
  RunLoop::instance().runUntil([] { return false; }, 300);
  const int64_t before = RunLoop::instance().countPasses();
  const auto start = std::chrono::steady_clock::now();
  RunLoop::instance().runUntil([] { return false; }, 1000);
  const auto waited = std::chrono::steady_clock::now() - start;
  const int64_t passes = RunLoop::instance().countPasses() - before;
  // The second was really waited through, and the loop did turn in it...
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_GE(passes, 1);
  // ...but a loop that polled at an interval or spun would pass hundreds of
  // times.
  EXPECT_LT(passes, 20);
  FormWindows::instance().closeWindow("Quiet");
  FormFactory::instance().registerForm("Quiet", {});
  swatch->release();
}

}  // namespace
