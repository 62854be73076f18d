// The headless native views: size events, properties, the content scale,
// coordinate conversions, invalidation, and drawing a tree of views.

#include "platform/gui/views/nativeview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/text/unknownimplementation.h"

namespace {

// A view object that logs the events it gets and fills itself with a colour.
class Probe final : public UnknownImplementation<IUserControl> {
 public:
  explicit Probe(uint32_t color = 0) : color(color) {}
  bool handleEvent(GuiEvent& e) override {
    log.push_back(std::to_string(static_cast<int32_t>(e.eventClass)) + "/" + std::to_string(e.eventType));
    if (e.eventClass == EventClass::kView && e.eventType == ViewEvent::kDraw) {
      auto& draw = static_cast<DrawEvent&>(e);
      if (color) draw.graphics->fillRect(draw.updateRect, Brush(color));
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
  std::vector<std::string> log;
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
