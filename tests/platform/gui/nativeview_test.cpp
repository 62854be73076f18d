// The headless native views: size events, properties, the content scale,
// coordinate conversions, invalidation and damage, and drawing a tree of
// views, whole or only where it was damaged.

#include "platform/gui/views/nativeview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/viewdamage.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/text/objectreference.h"
#include "platform/text/unknownimplementation.h"

namespace {

// A view object that logs the events it gets and fills itself with a colour
// (the update rectangle, or with whole far past its size, as a view that
// does not look at it).
class Probe final : public UnknownImplementation<IUserControl> {
 public:
  explicit Probe(uint32_t color = 0) : color(color) {}
  bool handleEvent(GuiEvent& e) override {
    log.push_back(std::to_string(static_cast<int32_t>(e.eventClass)) + "/" + std::to_string(e.eventType));
    if (e.eventClass == EventClass::kView && e.eventType == ViewEvent::kDraw) {
      auto& draw = static_cast<DrawEvent&>(e);
      updates.push_back(draw.updateRect);
      if (color) draw.graphics->fillRect(whole ? Rect{-1000, -1000, 10000, 10000} : draw.updateRect, Brush(color));
    } else if (e.eventClass == EventClass::kView || e.eventClass == EventClass::kDisplay) {
      last = static_cast<ViewEvent&>(e);
    }
    return true;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

  uint32_t color;
  bool whole = false;
  std::vector<std::string> log;
  std::vector<Rect> updates;  // of the draws
  ViewEvent last;

 private:
  ~Probe() override = default;
};

// A view object that answers context menu requests as told and notes
// where they reached it.
class ContextProbe final : public UnknownImplementation<IUserControl> {
 public:
  ContextProbe(const char* name, bool takes, std::vector<std::string>& log) : name_(name), takes_(takes), log_(log) {}
  bool handleEvent(GuiEvent& e) override {
    if (e.eventClass != EventClass::kContextMenu) return e.eventClass == EventClass::kView;
    auto& request = static_cast<ContextMenuEvent&>(e);
    log_.push_back(name_ + "@" + std::to_string(request.where.x) + "," + std::to_string(request.where.y));
    return takes_;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

 private:
  ~ContextProbe() override = default;
  std::string name_;
  bool takes_;
  std::vector<std::string>& log_;
};

NativeView* contextView(const Rect& size, const char* name, bool takes, std::vector<std::string>& log) {
  auto* view = new NativeView;
  view->setSize(size);
  auto* probe = new ContextProbe(name, takes, log);
  view->setUserControl(probe);
  probe->release();
  return view;
}

struct ViewWithProbe {
  NativeView* view = new NativeView;
  Probe* probe;
  explicit ViewWithProbe(uint32_t color = 0) : probe(new Probe(color)) {
    view->setUserControl(probe);
    probe->release();  // the view holds it
  }
  ~ViewWithProbe() { view->release(); }
};

}  // namespace

TEST(NativeView, SizeChangesSendTheSizeEventOnce) {
  ViewWithProbe v;
  v.view->setSize(Rect{10, 20, 110, 70});
  EXPECT_EQ(v.probe->log, std::vector<std::string>{"11/6"});
  EXPECT_EQ(v.probe->last.data[0], 100);
  EXPECT_EQ(v.probe->last.data[1], 50);
  v.view->setSize(Rect{0, 0, 100, 50});  // moved, same size: no event
  EXPECT_EQ(v.probe->log.size(), 1u);
}

// Size limits keep the left and top edges and bound the width and height;
// setting them brings the current size within them at once.
TEST(NativeView, SizeLimitsBoundWidthAndHeight) {
  struct Case {
    const char* what;
    Point minimum, maximum;
    Rect requested, expected;
  } cases[] = {
      {"no limits: as asked", {0, 0}, {NativeView::kNoLimit, NativeView::kNoLimit}, {5, 5, 15, 10}, {5, 5, 15, 10}},
      {"below the minimum", {100, 50}, {NativeView::kNoLimit, NativeView::kNoLimit}, {5, 5, 15, 10}, {5, 5, 105, 55}},
      {"above the maximum", {0, 0}, {40, 30}, {5, 5, 205, 105}, {5, 5, 45, 35}},
      {"a maximum below the minimum counts as the minimum", {60, 60}, {10, 10}, {0, 0, 200, 200}, {0, 0, 60, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewWithProbe v;
    v.view->setSize(Rect{0, 0, 20, 20});
    v.view->setSizeLimits(c.minimum, c.maximum);
    v.view->setSize(c.requested);
    Rect size;
    v.view->getSize(size);
    EXPECT_EQ(size, c.expected);
  }
  ViewWithProbe v;
  v.view->setSize(Rect{10, 10, 30, 30});
  v.view->setSizeLimits(Point{50, 40});
  Rect size;
  v.view->getSize(size);
  EXPECT_EQ(size, (Rect{10, 10, 60, 50}));
  EXPECT_EQ(v.probe->last.data[0], 50);  // the view heard of it
  EXPECT_EQ(v.view->getMinimumSize(), (Point{50, 40}));
  EXPECT_EQ(v.view->getMaximumSize(), (Point{NativeView::kNoLimit, NativeView::kNoLimit}));
}

TEST(NativeView, WindowsAttachTheirTreeAndSendTheirScale) {
  ViewWithProbe window, child, grandchild;
  window.view->setSize(Rect{0, 0, 200, 200});
  child.view->setSize(Rect{10, 20, 110, 120});
  grandchild.view->setSize(Rect{5, 7, 50, 50});
  child.view->addView(grandchild.view);
  window.view->makeWindow();
  window.view->addView(child.view);
  EXPECT_TRUE(grandchild.view->isAttached());
  EXPECT_EQ(grandchild.probe->log.back(), "11/4");

  Point p{40, 50};
  grandchild.view->windowToView(p);
  EXPECT_EQ(p, (Point{25, 23}));
  grandchild.view->viewToWindow(p);
  EXPECT_EQ(p, (Point{40, 50}));

  window.view->setContentScale(2.f);
  float scale = 0;
  std::memcpy(&scale, &grandchild.probe->last.data[0], sizeof scale);
  EXPECT_EQ(grandchild.probe->log.back(), "12/0");
  EXPECT_EQ(scale, 2.f);
  EXPECT_EQ(grandchild.view->getContentScale(), 2.f);

  EXPECT_TRUE(window.view->removeView(child.view));
  EXPECT_EQ(grandchild.probe->log.back(), "11/5");
  EXPECT_FALSE(window.view->removeView(child.view));
}

TEST(NativeView, PropertiesAreCopiesAndInvalidationsAddUp) {
  ViewWithProbe v;
  VariantValue style;
  style.type = VariantValue::kInt;
  style.intValue = 0x2000000010;
  v.view->setProperty(INativeView::kStyle, style);
  VariantValue out;
  ASSERT_TRUE(v.view->getProperty(INativeView::kStyle, out));
  EXPECT_EQ(out.intValue, 0x2000000010);
  EXPECT_FALSE(v.view->getProperty(INativeView::kTitle, out));
  v.view->setProperty(INativeView::kStyle, VariantValue{});  // empty removes it
  EXPECT_FALSE(v.view->getProperty(INativeView::kStyle, out));

  v.view->invalidate(Rect{0, 0, 10, 10});
  v.view->invalidate(Rect{20, 5, 30, 8});
  EXPECT_EQ(v.view->getInvalidRect(), (Rect{0, 0, 30, 10}));
  v.view->redraw(Rect{});
  EXPECT_TRUE(v.view->getInvalidRect().isEmpty());
  EXPECT_EQ(v.view->countRedraws(), 1);
}

TEST(ViewRenderer, DrawsChildrenAtTheirOffsetsClippedToThem) {
  ViewWithProbe parent(0xFFFFFFFF), child(0xFF0000FF);
  parent.view->setSize(Rect{0, 0, 40, 20});
  child.view->setSize(Rect{10, 5, 20, 15});
  parent.view->addView(child.view);
  auto* bitmap = static_cast<CairoBitmap*>(ViewRenderer::renderToBitmap(parent.view, 2.f));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->getPixelWidth(), 80);
  EXPECT_EQ(bitmap->getPixel(2 * 15, 2 * 10), 0xFF0000FFu);  // inside the child
  EXPECT_EQ(bitmap->getPixel(2 * 25, 2 * 10), 0xFFFFFFFFu);  // beside it
  EXPECT_EQ(bitmap->getPixel(2 * 15, 2 * 2), 0xFFFFFFFFu);   // above it
  bitmap->release();
}

TEST(NativeView, AContextMenuRequestGoesUpTheParentsUntilOneTakesIt) {
  struct Case {
    bool childTakes, parentTakes;
    std::vector<std::string> log;
    bool handled;
  };
  const Case cases[] = {
      {false, false, {"child@3,4", "parent@13,24", "window@113,224"}, false},
      {false, true, {"child@3,4", "parent@13,24"}, true},
      {true, true, {"child@3,4"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    NativeView* window = contextView(Rect{0, 0, 400, 400}, "window", false, log);
    NativeView* parent = contextView(Rect{100, 200, 300, 300}, "parent", c.parentTakes, log);
    NativeView* child = contextView(Rect{10, 20, 50, 50}, "child", c.childTakes, log);
    window->makeWindow();
    window->addView(parent);
    parent->addView(child);
    ContextMenuEvent request(Point{3, 4}, 0, nullptr);
    EXPECT_EQ(child->contextMenu(request), c.handled);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(request.where.x, 3) << "the request the caller holds is not changed";
    child->release();
    parent->release();
    window->release();
  }
}

namespace {

/// A window of 200 by 100 with a child a at (10, 10) holding a grandchild
/// g at (20, 20) of it, and a child b on the right; their damage so far
/// collected and forgotten.
struct DamageTree {
  ViewWithProbe root, a, g, b;
  DamageTree() {
    root.view->setSize(Rect{0, 0, 200, 100});
    a.view->setSize(Rect{10, 10, 110, 60});
    g.view->setSize(Rect{20, 20, 40, 30});
    b.view->setSize(Rect{150, 0, 200, 100});
    a.view->addView(g.view);
    root.view->addView(a.view);
    root.view->addView(b.view);
    root.view->makeWindow(1.f);
    ViewDamage first;
    first.collect(root.view);
  }
};

}  // namespace

TEST(ViewDamage, CollectsWhatEachViewDamagedInWindowCoordinatesCutToWhatShows) {
  struct Case {
    const char* what;
    void (*act)(DamageTree&);
    std::vector<Rect> expected;
  };
  const Case cases[] = {
      {"a small grandchild invalidates a part of itself",
       [](DamageTree& t) {
         t.g.view->invalidate(Rect{0, 0, 10, 5});
       },
       {Rect{30, 30, 40, 35}}},
      {"a redraw (the meters' way) damages as an invalidation does",
       [](DamageTree& t) {
         t.g.view->redraw(Rect{0, 0, 20, 10});
       },
       {Rect{30, 30, 50, 40}}},
      {"an area past the view's edges is cut to the view",
       [](DamageTree& t) {
         t.g.view->invalidate(Rect{-50, -50, 500, 500});
       },
       {Rect{30, 30, 50, 40}}},
      {"a whole-view invalidation damages the view",
       [](DamageTree& t) {
         t.a.view->invalidate(Rect{0, 0, 100, 50});
       },
       {Rect{10, 10, 110, 60}}},
      {"two views far apart are two rectangles",
       [](DamageTree& t) {
         t.g.view->invalidate(Rect{0, 0, 20, 10});
         t.b.view->invalidate(Rect{0, 90, 50, 100});
       },
       {Rect{30, 30, 50, 40}, Rect{150, 90, 200, 100}}},
      {"a child that moves damages where it was and where it is",
       [](DamageTree& t) {
         t.g.view->setSize(Rect{60, 20, 80, 30});
       },
       {Rect{30, 30, 90, 40}}},
      {"a child taken out damages where it was",
       [](DamageTree& t) { t.a.view->removeView(t.g.view); },
       {Rect{30, 30, 50, 40}}},
      {"a child's part outside its parent does not show",
       [](DamageTree& t) {
         t.g.view->setSize(Rect{90, 40, 140, 90});  // mostly past a's right and bottom edges
         ViewDamage moved;
         moved.collect(t.root.view);
         t.g.view->invalidate(Rect{0, 0, 50, 50});
       },
       {Rect{100, 50, 110, 60}}},
      {"nothing done, nothing damaged", [](DamageTree&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamageTree tree;
    c.act(tree);
    ViewDamage damage;
    damage.collect(tree.root.view);
    EXPECT_EQ(damage.getRects(), c.expected);
    ViewDamage again;
    again.collect(tree.root.view);
    EXPECT_TRUE(again.isEmpty()) << "collected once";
  }
}

TEST(ViewDamage, KeepsFewRectanglesThatStillCoverAllThatWasAdded) {
  ViewDamage d;
  d.add(Rect{0, 0, 100, 100});
  d.add(Rect{10, 10, 20, 20});  // inside
  d.add(Rect{});                // empty
  EXPECT_EQ(d.getRects(), (std::vector<Rect>{Rect{0, 0, 100, 100}}));
  d.add(Rect{50, 0, 150, 100});  // overlapping, its union paints nothing extra
  EXPECT_EQ(d.getRects(), (std::vector<Rect>{Rect{0, 0, 150, 100}}));
  d.add(Rect{-10, -10, 200, 200});  // holding it
  EXPECT_EQ(d.getRects(), (std::vector<Rect>{Rect{-10, -10, 200, 200}}));

  // Many small ones far apart (a list of meters): bounded, each still covered.
  ViewDamage many;
  std::vector<Rect> added;
  for (int32_t i = 0; i < 100; ++i) {
    added.push_back(Rect{(i % 10) * 50, (i / 10) * 30, (i % 10) * 50 + 20, (i / 10) * 30 + 8});
    many.add(added.back());
  }
  EXPECT_LE(many.getRects().size(), ViewDamage::kMaxRects);
  for (const Rect& r : added) EXPECT_TRUE(many.covers(r)) << r.left << "," << r.top;
  EXPECT_EQ(many.getBounds(), (Rect{0, 0, 470, 278}));
}

TEST(ViewRenderer, ADamagedPartIsRepaintedAloneAndTheRestOfThePictureStays) {
  DamageTree tree;
  tree.root.probe->color = 0xFFFFFFFF;
  tree.a.probe->color = 0xFFFF0000;
  tree.g.probe->color = 0xFF00FF00;
  tree.b.probe->color = 0xFF0000FF;
  auto* bitmap = static_cast<CairoBitmap*>(ViewRenderer::renderToBitmap(tree.root.view, 1.f));
  ASSERT_NE(bitmap, nullptr);
  auto port = adoptReference(CairoGraphics::create(bitmap));
  ASSERT_TRUE(port);

  // Every view changes its colour; only a part of the grandchild is damaged.
  for (ViewWithProbe* v : {&tree.root, &tree.a, &tree.g, &tree.b}) {
    v->probe->color ^= 0x00FFFFFF;
    v->probe->updates.clear();
  }
  tree.a.probe->whole = true;  // draws everything: the clip keeps it to the damage
  tree.g.view->invalidate(Rect{0, 0, 10, 5});
  ViewDamage damage;
  damage.collect(tree.root.view);
  ViewRenderer::renderDamage(tree.root.view, port.get(), damage);

  // The views under the damage drew with it as their update rectangle
  // (in their own coordinates); b, beside it, did not draw at all.
  EXPECT_EQ(tree.root.probe->updates, (std::vector<Rect>{Rect{30, 30, 40, 35}}));
  EXPECT_EQ(tree.a.probe->updates, (std::vector<Rect>{Rect{20, 20, 30, 25}}));
  EXPECT_EQ(tree.g.probe->updates, (std::vector<Rect>{Rect{0, 0, 10, 5}}));
  EXPECT_TRUE(tree.b.probe->updates.empty());
  EXPECT_EQ(bitmap->getPixel(35, 32), 0xFFFF00FFu);   // g's new colour
  EXPECT_EQ(bitmap->getPixel(45, 32), 0xFF00FF00u);   // g's old colour beside the damage
  EXPECT_EQ(bitmap->getPixel(35, 37), 0xFF00FF00u);   // and below it
  EXPECT_EQ(bitmap->getPixel(15, 15), 0xFFFF0000u);   // a, which drew past the damage, kept
  EXPECT_EQ(bitmap->getPixel(160, 50), 0xFF0000FFu);  // b kept
  EXPECT_EQ(bitmap->getPixel(5, 5), 0xFFFFFFFFu);     // the window kept
  bitmap->release();
}
