// The cache of text layouts: an unchanged text is laid out once, anything
// that changes its shapes (font, the context's scale) gets a layout of its
// own, and the cache keeps no more than its capacity.

#include "platform/gui/graphics/cairo/pangolayoutcache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A context on a small image, as the ports draw on.
struct Context {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  ~Context() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

Font fontOf(const char* face, float size, int32_t style = 0) {
  Font f;
  f.faceName = face;
  f.size = size;
  f.style = style;
  return f;
}

int logicalWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return logical.width;
}

}  // namespace

TEST(PangoLayoutCache, AnUnchangedTextIsLaidOutOnceAndAChangeOfWhatShapesItGetsANewLayout) {
  struct Case {
    const char* what;
    Font font;
    void (*context)(cairo_t*);
    bool anew;
  };
  const Font label = fontOf("DejaVu Sans", 12);
  const Case cases[] = {
      {"the same text and font", label, [](cairo_t*) {}, false},
      {"drawn somewhere else (only the origin moves)", label, [](cairo_t* cr) { cairo_translate(cr, 30, 7); }, false},
      {"a larger size", fontOf("DejaVu Sans", 14), [](cairo_t*) {}, true},
      {"bold", fontOf("DejaVu Sans", 12, Font::kBold), [](cairo_t*) {}, true},
      {"another face", fontOf("DejaVu Serif", 12), [](cairo_t*) {}, true},
      {"a scaled context", label, [](cairo_t* cr) { cairo_scale(cr, 2, 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PangoLayoutCache cache;
    Context first, second;
    PangoLayout* a = cache.layoutFor(first.cr, "Speakers on the network: 16", label);
    ASSERT_NE(a, nullptr);
    const guint serial = pango_layout_get_serial(a);
    const int width = logicalWidth(a);
    c.context(second.cr);
    PangoLayout* b = cache.layoutFor(second.cr, "Speakers on the network: 16", c.font);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(cache.countMade(), c.anew ? 2 : 1);
    EXPECT_EQ(b != a, c.anew);
    if (!c.anew) {
      // Not laid out again: the layout did not change at all.
      EXPECT_EQ(pango_layout_get_serial(b), serial);
      EXPECT_EQ(logicalWidth(b), width);
    } else if (c.font.size != label.size || c.font.style != label.style) {
      EXPECT_NE(logicalWidth(b), width);
    }
    g_object_unref(a);
    g_object_unref(b);
  }
}

TEST(PangoLayoutCache, KeepsAtMostItsCapacityDroppingTheLeastRecentlyUsedAndNoLongTexts) {
  PangoLayoutCache cache(3);
  Context c;
  const Font font = fontOf("DejaVu Sans", 10);
  auto use = [&](const std::string& text) {
    PangoLayout* layout = cache.layoutFor(c.cr, text, font);
    EXPECT_NE(layout, nullptr);
    if (layout) g_object_unref(layout);
  };
  use("one");
  use("two");
  use("three");
  use("one");   // used again: now the most recent
  use("four");  // "two" goes
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.countMade(), 4);
  use("one");
  use("three");
  use("four");
  EXPECT_EQ(cache.countMade(), 4) << "kept";
  use("two");
  EXPECT_EQ(cache.countMade(), 5) << "made again";
  EXPECT_EQ(cache.size(), 3u);

  // A long text is laid out for each use and not kept.
  const std::string longText(PangoLayoutCache::kMaxTextBytes + 1, 'x');
  use(longText);
  use(longText);
  EXPECT_EQ(cache.countMade(), 7);
  EXPECT_EQ(cache.size(), 3u);
  use("two");
  EXPECT_EQ(cache.countMade(), 7) << "the long text pushed nothing out";
}
