// links: appshell
//
// A custom-drawn view rendered to a 400x300 bitmap through the drawing
// services (1,000 line segments, 16 filled paths, 40 text labels), against
// the same picture drawn with cairo and pango calls directly, in the same
// run; ratio = view time / direct time (goal: at most 1.2).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "bench/support/ratioreporter.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicspath.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"

namespace {

constexpr int kWidth = 400, kHeight = 300, kSegments = 1000, kPaths = 16, kPathPoints = 24, kLabels = 40;

// The picture's geometry, shared by both sides.
struct Scene {
  std::vector<Point> segments;             // pairs
  std::vector<std::vector<PointF>> paths;  // closed figures
  std::vector<std::string> labels;
  std::vector<Rect> labelRects;
  Scene() {
    for (int i = 0; i < kSegments; ++i) {
      // The two strides scatter the start points over the picture: i = 21 gives x = 777 % 400 =
      // 377 and y = 1113 % 300 = 213.
      int x = (i * 37) % kWidth, y = (i * 53) % kHeight;
      segments.push_back({x, y});
      // The end point wraps at the edges, so some lines cross nearly the whole picture: the one
      // from (377, 213) ends at (0, 230).
      segments.push_back({(x + 23) % kWidth, (y + 17) % kHeight});
    }
    for (int p = 0; p < kPaths; ++p) {
      std::vector<PointF> figure;
      // Centres lie on a grid of four by four, the row coming from integer division: p = 5 gives
      // (150, 110).
      float cx = 50.f + (p % 4) * 100.f, cy = 40.f + (p / 4) * 70.f;
      for (int k = 0; k < kPathPoints; ++k) {
        // The radius swings between 12 and 28 five times per turn, giving a star-like outline. At
        // 28 the figures still neither touch each other nor leave the picture.
        float a = 6.2831853f * k / kPathPoints, r = 20.f + 8.f * std::sin(5.f * a);
        figure.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
      }
      paths.push_back(figure);
    }
    for (int l = 0; l < kLabels; ++l) {
      char text[32];
      // The sign is printed for zero and positive numbers too: the labels run from "-60 dB" over
      // "+0 dB" to "+57 dB".
      std::snprintf(text, sizeof text, "%+d dB", -60 + 3 * l);
      labels.push_back(text);
      // Eight labels per row, each in a box 50 wide and 14 high: the last one, l = 39, has its
      // left edge at 350 and its top at 240.
      labelRects.push_back(Rect{(l % 8) * 50, (l / 8) * 60, (l % 8) * 50 + 50, (l / 8) * 60 + 14});
    }
  }
};

const Scene& scene() {
  static const Scene s;
  return s;
}

const uint32_t kPathColor = 0xC0A06020, kLineColor = 0xFF20C040, kTextColor = 0xFFFFFFFF;

class BenchView : public UserControl {
 public:
  BenchView() : UserControl(Rect{0, 0, kWidth, kHeight}) {
    for (const auto& figure : scene().paths) {
      // The view keeps the reference it gets here and gives it back in its destructor. Building
      // the paths once means draw only has to fill them.
      IGraphicsPath* path = GetGraphicsHelper()->createPath(0);
      path->moveTo(figure[0]);
      for (size_t k = 1; k < figure.size(); ++k) path->lineTo(figure[k]);
      path->closeFigure();
      paths_.push_back(path);
    }
  }
  ~BenchView() override {
    for (IGraphicsPath* p : paths_) p->release();
  }
  void draw(const DrawEvent& e) override {
    IGraphics* g = e.graphics;
    // The opaque background covers the previous frame, since the same bitmap is drawn into again.
    // It must come first, because the path colour is translucent and blends with what lies below.
    g->fillRect(getClientRect(), Brush(0xFF202020));
    for (IGraphicsPath* p : paths_) g->fillPath(p, Brush(kPathColor));
    const auto& s = scene().segments;
    Pen pen(kLineColor, 1.f);
    for (size_t i = 0; i + 1 < s.size(); i += 2) g->drawLine(s[i], s[i + 1], pen);
    const Font& font = getDefaultFont();
    for (int l = 0; l < kLabels; ++l)
      g->drawText(scene().labelRects[l], scene().labels[l], font, Brush(kTextColor), kAlignLeft);
  }

 private:
  std::vector<IGraphicsPath*> paths_;
};

void setColor(cairo_t* cr, uint32_t c) {
  // The lowest byte is red, then green, blue and alpha on top: 0xC0A06020 gives red 0x20, green
  // 0x60, blue 0xA0 and an alpha of 192 / 255, about 0.75.
  cairo_set_source_rgba(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0,
                        (c >> 24) / 255.0);
}

// The same picture with cairo and pango directly.
void drawDirect(cairo_t* cr, PangoFontDescription* font) {
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  setColor(cr, 0xFF202020);
  cairo_fill(cr);
  for (const auto& figure : scene().paths) {
    cairo_move_to(cr, figure[0].x, figure[0].y);
    for (size_t k = 1; k < figure.size(); ++k) cairo_line_to(cr, figure[k].x, figure[k].y);
    cairo_close_path(cr);
    setColor(cr, kPathColor);
    cairo_fill(cr);
  }
  const auto& s = scene().segments;
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    setColor(cr, kLineColor);
    cairo_set_line_width(cr, 1);
    // Whole coordinates lie on pixel corners in cairo; the half moves each end to a pixel's
    // centre.
    cairo_move_to(cr, s[i].x + 0.5, s[i].y + 0.5);
    cairo_line_to(cr, s[i + 1].x + 0.5, s[i + 1].y + 0.5);
    cairo_stroke(cr);
  }
  for (int l = 0; l < kLabels; ++l) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, scene().labels[l].c_str(), -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const Rect& r = scene().labelRects[l];
    setColor(cr, kTextColor);
    // Pango measures in units of 1 / PANGO_SCALE, hence the division. The text is centred in its
    // box and rounded to a whole pixel: a height of 10 in a box from 60 to 74 starts at 62.
    cairo_move_to(cr, r.left, std::round(r.top + (r.getHeight() - logical.height / double(PANGO_SCALE)) / 2));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  }
}

// What both sides draw into, made once.
struct Targets {
  BenchView* view;
  INativeView* native;
  IBitmap* bitmap;
  IGraphics* port;
  cairo_surface_t* surface;
  cairo_t* cr;
  PangoFontDescription* font;
  Targets() {
    // Comes before the view is made, because the view's constructor already asks the graphics
    // helper for paths.
    GuiLibrary::registerLibrary();
    view = new BenchView;  // held by its native view, which this holds
    native = view->getNativeView();
    bitmap = GetGraphicsHelper()->createBitmap(kWidth, kHeight, IBitmap::kTransparent, 1.f);
    port = GetGraphicsHelper()->createGraphics(bitmap);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cr = cairo_create(surface);
    font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units, so the text is 12 pixels whatever the font resolution.
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  }
};

Targets& targets() {
  static Targets t;  // lives until exit, like the GUI library's objects
  return t;
}

void BM_ViewFrame(benchmark::State& state) {
  // The first call builds the targets, ahead of the timed loop; later calls reuse them.
  Targets& t = targets();
  for (auto _ : state) {
    ViewRenderer::renderInto(t.native, t.port);
    // Flushing finishes any pending drawing inside the timed part, as the direct benchmark does
    // for its own surface. The cast is unchecked and relies on the helper's bitmap being a
    // CairoBitmap.
    cairo_surface_flush(static_cast<CairoBitmap*>(t.bitmap)->getSurface());
  }
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMicrosecond);

void BM_DirectCairoFrame(benchmark::State& state) {
  Targets& t = targets();
  for (auto _ : state) {
    drawDirect(t.cr, t.font);
    cairo_surface_flush(t.surface);
  }
}
BENCHMARK(BM_DirectCairoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  // The first name of the pair is divided by the second, so a value above 1 means the view is
  // slower.
  reporter.printRatios("goal <= 1.2", {{"BM_ViewFrame", "BM_DirectCairoFrame"}});
  return 0;
}
