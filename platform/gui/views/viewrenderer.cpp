/*
 * Walks a view tree depth first, sending each visible view a DrawEvent before its children, so
 * children paint on top. One recursive walk serves the bitmap, port and damage entry points, and
 * the damage pointer decides whether a view gets its whole shown part or just the damaged box.
 * Positions are kept twice on the way down: as window coordinates for intersecting with damage,
 * and as the port's translation for drawing. The recording path goes round the walk and draws a
 * single view.
 */
#include "platform/gui/views/viewrenderer.h"

#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewdamage.h"

namespace {

Rect clientRect(INativeView* view) {
  Rect size;
  view->getSize(size);
  return Rect{0, 0, size.getWidth(), size.getHeight()};
}

Rect offset(Rect r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

// Draws view and its children. shown: what of the view the window shows, in
// window coordinates; (x, y): the view's top left corner there. With damage
// only what it covers of shown is drawn, without it all of shown.
void drawViews(NativeView* view, CairoGraphics& g, const ViewDamage* damage, int32_t x, int32_t y, const Rect& shown) {
  // Window coordinates until here; the event wants the view's own. For a view at (15, 25), damage
  // of {20, 30, 40, 40} becomes {5, 5, 25, 15}.
  const Rect update = damage ? damage->within(shown) : shown;
  if (update.isEmpty()) return;
  DrawEvent e(&g, offset(update, -x, -y));
  view->sendEvent(e);
  for (int32_t i = 0; i < view->countChildren(); ++i) {
    NativeView* child = NativeView::from(view->getChild(i));
    if (!child) continue;
    Rect size;
    child->getSize(size);
    if (size.isEmpty()) continue;
    Rect childShown = offset(Rect{0, 0, size.getWidth(), size.getHeight()}, x + size.left, y + size.top);
    if (!childShown.intersect(shown)) continue;
    g.save();
    // Translation comes before the clip, because the clip rectangle is given in the child's own
    // coordinates. The save and restore around them keep both from reaching the next sibling.
    g.translate(size.left, size.top);
    g.clip(Rect{0, 0, size.getWidth(), size.getHeight()});
    drawViews(child, g, damage, x + size.left, y + size.top, childShown);
    g.restore();
  }
  view->validate();
}

}  // namespace

IBitmap* ViewRenderer::renderToBitmap(INativeView* view, float scaleFactor) {
  NativeView* v = NativeView::from(view);
  if (!v) return nullptr;
  Rect client = clientRect(v);
  // Written as a negated test so that NaN, like zero and negative factors, falls back to the
  // view's content scale.
  if (!(scaleFactor > 0)) scaleFactor = v->getContentScale();
  IBitmap* bitmap = GetGraphicsHelper()->createBitmap(client.right, client.bottom, IBitmap::kTransparent, scaleFactor);
  if (!bitmap) return nullptr;
  IGraphics* g = GetGraphicsHelper()->createGraphics(bitmap);
  if (!g) {
    bitmap->release();
    return nullptr;
  }
  renderInto(view, g);
  // The port is released before the bitmap is handed over, so the caller is left with just the
  // bitmap's reference to release.
  g->release();
  return bitmap;
}

void ViewRenderer::renderInto(INativeView* view, IGraphics* graphics) {
  NativeView* v = NativeView::from(view);
  CairoGraphics* g = CairoGraphics::from(graphics);
  if (v && g) drawViews(v, *g, nullptr, 0, 0, clientRect(v));
}

void ViewRenderer::renderDamage(INativeView* view, IGraphics* graphics, const ViewDamage& damage) {
  NativeView* v = NativeView::from(view);
  CairoGraphics* g = CairoGraphics::from(graphics);
  if (!v || !g || damage.isEmpty()) return;
  g->save();
  g->clipRects(damage.getRects().data(), static_cast<int32_t>(damage.getRects().size()));
  drawViews(v, *g, &damage, 0, 0, clientRect(v));
  g->restore();
}

IGraphicsRecording* ViewRenderer::record(INativeView* view) {
  NativeView* v = NativeView::from(view);
  if (!v) return nullptr;
  IGraphicsRecording* recording = GetGraphicsHelper()->createRecording();
  if (!recording) return nullptr;
  IGraphics* g = GetGraphicsHelper()->createRecordingGraphics(recording);
  if (g) {
    // The event goes straight to the view, so children are not visited and, unlike in drawViews,
    // validate is not called.
    DrawEvent e(g, clientRect(v));
    v->sendEvent(e);
    g->release();
  }
  return recording;
}

bool ViewRenderer::writePng(INativeView* view, const char* path, float scaleFactor) {
  IBitmap* bitmap = renderToBitmap(view, scaleFactor);
  if (!bitmap) return false;
  bool ok = GetGraphicsHelper()->saveImage(bitmap, path);
  bitmap->release();
  return ok;
}
