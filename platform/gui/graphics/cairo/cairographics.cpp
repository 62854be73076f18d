/*
 * Turns rectangles, lines, ellipses, paths, text and images into cairo calls on one context, cr_,
 * which holds the matrix, clip, source, line width and current path. A shape call sets the source
 * or pen and builds a fresh current path, in either order, then fills or strokes it, which empties
 * the path again. Text comes laid out from the calling thread's PangoLayoutCache and is painted
 * inside a clip to its rectangle. Text and image calls change the clip between cairo_save and
 * cairo_restore, while translate and clip last until the caller restores.
 */
#include "platform/gui/graphics/cairo/cairographics.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/gui/graphics/cairo/cairopath.h"
#include "platform/gui/graphics/cairo/icairosurface.h"
#include "platform/gui/graphics/cairo/pangolayoutcache.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/safenumber.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/iimage.h"

namespace {

void setColor(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgba(cr, Color::red(c) / 255.0, Color::green(c) / 255.0, Color::blue(c) / 255.0,
                        Color::alpha(c) / 255.0);
}

// A width that is NaN, infinite, zero or negative becomes 1, so a stroke has a usable width and
// frameRect and drawEllipse get a finite inset.
double penWidth(const Pen& pen) { return std::isfinite(pen.width) && pen.width > 0 ? safeCoordinate(pen.width) : 1.0; }

}  // namespace

CairoGraphics* CairoGraphics::create(CairoBitmap* bitmap) {
  if (!bitmap) return nullptr;
  cairo_t* cr = cairo_create(bitmap->getSurface());
  // cairo_create reports failure through the status of the context it returns, not through null,
  // and even a context in error may be destroyed.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  auto* g = new (std::nothrow) CairoGraphics(bitmap, cr);
  if (!g) cairo_destroy(cr);
  return g;
}

CairoGraphics* CairoGraphics::createOnContext(cairo_t* cr) {
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto* g = new (std::nothrow) CairoGraphics(nullptr, cairo_reference(cr));
  if (!g) cairo_destroy(cr);
  return g;
}

CairoGraphics* CairoGraphics::from(IGraphics* graphics) {
  void* out = nullptr;
  if (!graphics || graphics->queryInterface(kClassUid, &out) != kResultOk) return nullptr;
  auto* g = static_cast<CairoGraphics*>(out);
  g->release();  // lent: the caller's reference keeps it alive
  return g;
}

tresult CairoGraphics::queryInterface(const UID& iid, void** out) {
  // Handing out this as a CairoGraphics pointer is what lets from() cast the void pointer straight
  // back to the class.
  if (iid == kClassUid) {
    retain();
    *out = this;
    return kResultOk;
  }
  return UnknownImplementation<IGraphics>::queryInterface(iid, out);
}

// Takes over the caller's reference to cr but adds one of its own to bitmap, which the destructor
// gives back.
CairoGraphics::CairoGraphics(CairoBitmap* bitmap, cairo_t* cr) : bitmap_(bitmap), cr_(cr) {
  if (bitmap_) bitmap_->retain();
}

CairoGraphics::~CairoGraphics() {
  cairo_destroy(cr_);
  if (bitmap_) bitmap_->release();
}

void CairoGraphics::setFlags(int32_t flags) {
  flags_ = flags;
  // Only the kAliased bit acts here. It governs the edges of shapes; glyphs follow the font
  // options instead.
  cairo_set_antialias(cr_, flags & kAliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
}

void CairoGraphics::setSource(const Brush& brush) {
  if (brush.kind == Brush::kLinearGradient) {
    cairo_pattern_t* p = cairo_pattern_create_linear(safeCoordinate(brush.start.x), safeCoordinate(brush.start.y),
                                                     safeCoordinate(brush.end.x), safeCoordinate(brush.end.y));
    auto stop = [p](double offset, uint32_t c) {
      cairo_pattern_add_color_stop_rgba(p, offset, Color::red(c) / 255.0, Color::green(c) / 255.0,
                                        Color::blue(c) / 255.0, Color::alpha(c) / 255.0);
    };
    stop(0, brush.color);
    stop(1, brush.endColor);
    // cairo_set_source takes its own reference to the pattern, so ours is dropped right after. The
    // gradient's points are read in the coordinates in force at this call.
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
  } else {
    setColor(cr_, brush.color);
  }
}

void CairoGraphics::setPen(const Pen& pen) {
  setColor(cr_, pen.color);
  cairo_set_line_width(cr_, penWidth(pen));
}

// Replaces the current path with r shrunk by inset on each side. When nothing is left the path
// stays empty: a fill or stroke then draws nothing, and a clip shuts out everything.
void CairoGraphics::rectanglePath(const Rect& r, double inset) {
  // Widened to double before subtracting, because the span between two far apart int32_t edges can
  // exceed int32_t.
  double w = static_cast<double>(r.right) - r.left - 2 * inset;
  double h = static_cast<double>(r.bottom) - r.top - 2 * inset;
  cairo_new_path(cr_);
  if (w > 0 && h > 0)
    cairo_rectangle(cr_, safeCoordinate(r.left + inset), safeCoordinate(r.top + inset), safeCoordinate(w),
                    safeCoordinate(h));
}

void CairoGraphics::ellipsePath(const Rect& r, double inset) {
  double w = static_cast<double>(r.right) - r.left - 2 * inset;
  double h = static_cast<double>(r.bottom) - r.top - 2 * inset;
  cairo_new_path(cr_);
  // Leaves before the scale below, since a zero factor would make the matrix singular and put the
  // context in error.
  if (w <= 0 || h <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, safeCoordinate(r.left + inset + w / 2), safeCoordinate(r.top + inset + h / 2));
  // The unit circle is stretched to the half width and half height. The path keeps its shape after
  // cairo_restore, since the path is not part of the saved state, and a later stroke uses the
  // unscaled matrix, so the pen stays equally thick all round.
  cairo_scale(cr_, safeCoordinate(w / 2), safeCoordinate(h / 2));
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr_);
}

void CairoGraphics::fillRect(const Rect& rect, const Brush& brush) {
  rectanglePath(rect, 0);
  setSource(brush);
  cairo_fill(cr_);
}

void CairoGraphics::frameRect(const Rect& rect, const Pen& pen) {
  setPen(pen);
  // A stroke lies half on each side of its path, so the path moves in by half the pen to keep the
  // frame inside rect. With edges 0 and 10 and a pen of 2 the path runs from 1 to 9 and the ink
  // covers 0 to 10. A pen as wide as the rectangle leaves no path, and nothing is drawn.
  rectanglePath(rect, penWidth(pen) / 2);
  cairo_stroke(cr_);
}

void CairoGraphics::drawLine(Point from, Point to, const Pen& pen) {
  Point points[2] = {from, to};
  drawLines(points, 2, pen);
}

// Takes the points in pairs, each pair a separate line and not a joined polyline. An odd last
// point is ignored.
void CairoGraphics::drawLines(const Point* points, int32_t count, const Pen& pen) {
  if (!points || count < 2) return;
  setPen(pen);
  cairo_new_path(cr_);
  for (int32_t i = 0; i + 1 < count; i += 2) {
    // Whole coordinates lie on pixel edges in an unscaled context. The half moves a line of width
    // 1 at y = 3 from covering 2.5 to 3.5 onto the single row from 3 to 4.
    cairo_move_to(cr_, safeCoordinate(points[i].x + 0.5), safeCoordinate(points[i].y + 0.5));
    cairo_line_to(cr_, safeCoordinate(points[i + 1].x + 0.5), safeCoordinate(points[i + 1].y + 0.5));
  }
  cairo_stroke(cr_);
}

void CairoGraphics::fillEllipse(const Rect& rect, const Brush& brush) {
  ellipsePath(rect, 0);
  setSource(brush);
  cairo_fill(cr_);
}

void CairoGraphics::drawEllipse(const Rect& rect, const Pen& pen) {
  setPen(pen);
  ellipsePath(rect, penWidth(pen) / 2);
  cairo_stroke(cr_);
}

void CairoGraphics::strokePath(IGraphicsPath* path, const Pen& pen) {
  CairoPath* p = CairoPath::from(path);
  // A path of another class has no segments to read here, so nothing is drawn.
  if (!p) return;
  setPen(pen);
  p->apply(cr_);
  cairo_stroke(cr_);
}

void CairoGraphics::fillPath(IGraphicsPath* path, const Brush& brush) {
  CairoPath* p = CairoPath::from(path);
  if (!p) return;
  p->apply(cr_);
  setSource(brush);
  // Filling treats open figures as closed, so the path needs no closeFigure for this.
  cairo_fill(cr_);
}

bool CairoGraphics::isClippedAway(const Rect& rect) const {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The extents come back in current user coordinates, so rect compares with them directly. They
  // are the bounding box of the clip: after clipRects, a rect lying in a gap between the
  // rectangles still counts as visible.
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  return rect.right <= x1 || rect.left >= x2 || rect.bottom <= y1 || rect.top >= y2;
}

void CairoGraphics::drawText(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                             int32_t alignment) {
  // The text is clipped to rect: outside what is painted now, nothing of it
  // would show, and laying it out is the costly part.
  if (text.empty() || rect.isEmpty() || isClippedAway(rect)) return;
  PangoLayout* layout = PangoLayoutCache::forThread().layoutFor(cr_, text, font);
  if (!layout) return;
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // Pango measures in units of 1/PANGO_SCALE, which is 1024, so a logical width of 40960 is 40.
  double w = static_cast<double>(logical.width) / PANGO_SCALE;
  double h = static_cast<double>(logical.height) / PANGO_SCALE;
  double x = rect.left, y = rect.top;
  switch (alignment & kAlignHMask) {
    case kAlignLeft:
      break;
    case kAlignRight:
      x = rect.right - w;
      break;
    default:
      // Centring is also the fallback for other horizontal values. In a rect from 10 to 110 a text
      // 40 wide starts at 10 + (100 - 40) / 2 = 40, and right aligned at 70. A text wider than
      // rect starts left of it and loses both ends to the clip.
      x = rect.left + ((static_cast<double>(rect.right) - rect.left) - w) / 2;
      break;
  }
  switch (alignment & kAlignVMask) {
    case kAlignTop:
      break;
    case kAlignBottom:
      y = rect.bottom - h;
      break;
    default:
      y = rect.top + ((static_cast<double>(rect.bottom) - rect.top) - h) / 2;
      break;
  }
  cairo_save(cr_);
  rectanglePath(rect, 0);
  cairo_clip(cr_);
  setSource(brush);
  // Must follow the clip, because rectanglePath and cairo_clip drop the current point at which
  // pango places the layout's top left corner. Rounding keeps centred text off half units.
  cairo_move_to(cr_, safeCoordinate(std::round(x)), safeCoordinate(std::round(y)));
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  // Gives back the reference layoutFor returned; the cache may still hold its own.
  g_object_unref(layout);
}

void CairoGraphics::drawTextBox(const Rect& rect, std::string_view text, const Font& font, const Brush& brush,
                                int32_t options) {
  if (text.empty() || rect.isEmpty() || isClippedAway(rect)) return;
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
  // Lines are aligned by pango within the wrap width, so the layout itself starts at rect's left
  // edge. Other values mean left here, and the vertical bits are not read: the text starts at the
  // top.
  switch (options & kAlignHMask) {
    case kAlignRight:
      alignment = PANGO_ALIGN_RIGHT;
      break;
    case kAlignHCenter:
      alignment = PANGO_ALIGN_CENTER;
      break;
    default:
      break;
  }
  PangoLayout* layout =
      PangoLayoutCache::forThread().layoutFor(cr_, text, font, static_cast<double>(rect.right) - rect.left, alignment);
  if (!layout) return;
  cairo_save(cr_);
  rectanglePath(rect, 0);
  cairo_clip(cr_);
  setSource(brush);
  cairo_move_to(cr_, rect.left, rect.top);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
}

void CairoGraphics::drawImage(IImage* image, const Rect& source, const Rect& destination, const ImageOptions* options) {
  ICairoSurface* s = queryInterfaceOf<ICairoSurface>(image);
  if (!s) return;
  double opacity = 1;
  // Without options the image is opaque. An opacity that is not finite counts as 0 and draws
  // nothing; others are clamped to 0 to 1.
  if (options) opacity = std::isfinite(options->opacity) ? std::clamp<double>(options->opacity, 0, 1) : 0;
  if (!source.isEmpty() && !destination.isEmpty() && opacity > 0) {
    double sx =
        (static_cast<double>(destination.right) - destination.left) / (static_cast<double>(source.right) - source.left);
    double sy =
        (static_cast<double>(destination.bottom) - destination.top) / (static_cast<double>(source.bottom) - source.top);
    cairo_save(cr_);
    // Painting covers the whole clip, so this one keeps the parts of the image outside source from
    // showing around destination.
    rectanglePath(destination, 0);
    cairo_clip(cr_);
    cairo_translate(cr_, safeCoordinate(destination.left), safeCoordinate(destination.top));
    // Source pixels are stretched to destination: 20 units of source shown across 40 give sx = 2.
    // The image is then shifted by the negative source corner in these scaled units, so with
    // source.left = 5 its column 5 lands on destination's left edge.
    cairo_scale(cr_, sx, sy);
    cairo_set_source_surface(cr_, s->getSurface(), safeCoordinate(-static_cast<double>(source.left)),
                             safeCoordinate(-static_cast<double>(source.top)));
    // The filter belongs to the source pattern, so it can only be set once
    // cairo_set_source_surface has made that pattern.
    if (options && options->mode == 1) cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
  }
  s->release();
}

void CairoGraphics::drawImageAt(IImage* image, Point p, const ImageOptions* options) {
  if (!image) return;
  Rect source{0, 0, image->getWidth(), image->getHeight()};
  // Equal sizes give a scale of 1: a 32 by 16 image at (100, 50) fills the rectangle from (100,
  // 50) to (132, 66).
  drawImage(image, source, Rect{p.x, p.y, p.x + source.right, p.y + source.bottom}, options);
}

void CairoGraphics::translate(int32_t dx, int32_t dy) { cairo_translate(cr_, dx, dy); }

// Intersects with the clip already in force, so repeated calls can only narrow it; save before and
// restore after to widen it again. An empty rect shuts out all drawing.
void CairoGraphics::clip(const Rect& rect) {
  rectanglePath(rect, 0);
  cairo_clip(cr_);
}

// Puts the rectangles into one path and clips once, since clipping to each in turn would leave
// their intersection. They all run in the same direction, so under cairo's default winding rule
// overlaps stay inside.
void CairoGraphics::clipRects(const Rect* rects, int32_t count) {
  cairo_new_path(cr_);
  for (int32_t i = 0; rects && i < count; ++i) {
    const Rect& r = rects[i];
    if (!r.isEmpty())
      cairo_rectangle(cr_, safeCoordinate(r.left), safeCoordinate(r.top),
                      safeCoordinate(static_cast<double>(r.right) - r.left),
                      safeCoordinate(static_cast<double>(r.bottom) - r.top));
  }
  cairo_clip(cr_);
}
