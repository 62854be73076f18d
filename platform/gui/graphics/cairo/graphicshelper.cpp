/*
 * Gathers the library's drawing services behind one shared object, passing colours to the colour
 * text functions, text measuring to PangoText, and images, ports, paths and recordings to their
 * cairo classes. The interfaces it is given are first checked for the class or surface it needs,
 * and a mismatch yields null or false. A bitmap made or loaded here can be handed to
 * createGraphics to be drawn on.
 */
#include "platform/gui/graphics/cairo/graphicshelper.h"

#include <cstring>
#include <new>

#include "platform/gui/colortext.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/cairo/cairographics.h"
#include "platform/gui/graphics/cairo/cairopath.h"
#include "platform/gui/graphics/cairo/graphicsrecording.h"
#include "platform/gui/graphics/cairo/pangotext.h"
#include "platform/gui/graphics/cairo/recordinggraphics.h"

GraphicsHelper& GraphicsHelper::instance() {
  // Built on the first call, which the language makes safe when several threads arrive together.
  static GraphicsHelper helper;
  return helper;
}

IGraphicsHelper* GetGraphicsHelper() { return &GraphicsHelper::instance(); }

GraphicsHelper::GraphicsHelper() {
  // The same face and size that PangoText::createLayout falls back on for an empty name or an
  // unusable size.
  defaultFont_.faceName = PangoText::kDefaultFace;
  defaultFont_.size = PangoText::kDefaultSize;
}

int32_t GraphicsHelper::colorToString(uint32_t color, char* buffer, int32_t size, int32_t flags) const {
  return ColorToText(color, buffer, size, flags);
}

bool GraphicsHelper::colorFromString(uint32_t& out, const char* text) const { return ColorFromText(out, text); }

void GraphicsHelper::measureText(Rect& out, std::string_view text, const Font& font) const {
  PangoText::measure(out, text, font);
}

// The last parameter is ignored: text is cut at the end whatever mode is asked for.
void GraphicsHelper::shortenText(std::string& text, int32_t width, const Font& font, int32_t) const {
  PangoText::shorten(text, width, font);
}

IBitmap* GraphicsHelper::createBitmap(int32_t width, int32_t height, int32_t kind, float scaleFactor) const {
  return CairoBitmap::create(width, height, kind, scaleFactor);
}

IGraphics* GraphicsHelper::createGraphics(IBitmap* bitmap) const {
  ICairoSurface* surface = queryInterfaceOf<ICairoSurface>(bitmap);
  if (!surface) return nullptr;
  // The query serves only as a test of the bitmap's kind, so its reference goes back at once. The
  // caller's reference keeps the bitmap alive until the new port retains it.
  surface->release();
  // Every ICairoSurface bitmap of this library is a CairoBitmap.
  return CairoGraphics::create(static_cast<CairoBitmap*>(bitmap));
}

IGraphicsPath* GraphicsHelper::createPath(int32_t) const { return new (std::nothrow) CairoPath; }

IGraphicsRecording* GraphicsHelper::createRecording() const { return new (std::nothrow) GraphicsRecording; }

IGraphics* GraphicsHelper::createRecordingGraphics(IGraphicsRecording* recording) const {
  // Lent, so there is nothing to release here. A recording of another class gives null.
  GraphicsRecording* ours = GraphicsRecording::from(recording);
  return ours ? new (std::nothrow) RecordingGraphics(ours) : nullptr;
}

Brush GraphicsHelper::createGradientBrush(uint32_t color1, PointF p1, uint32_t color2, PointF p2) const {
  Brush b;
  b.kind = Brush::kLinearGradient;
  b.color = color1;
  b.endColor = color2;
  b.start = p1;
  b.end = p2;
  return b;
}

IBitmap* GraphicsHelper::loadImage(const char* path) const {
  if (!path) return nullptr;
  // For a missing or broken file cairo returns a surface in an error state, not null, and adopt
  // receives it as it is.
  return CairoBitmap::adopt(cairo_image_surface_create_from_png(path));
}

IBitmap* GraphicsHelper::loadImageData(const void* data, size_t size) const {
  if (!data || size == 0 || size > kMaxImageData) return nullptr;
  // The reading position lives on the stack, which is enough because cairo decodes the whole
  // stream before the call returns.
  struct Source {
    const unsigned char* at;
    size_t left;
  } source{static_cast<const unsigned char*>(data), size};
  // The decoder asks for exact amounts; one past the end is an error, never
  // a read beyond the bytes given.
  auto read = [](void* closure, unsigned char* out, unsigned int length) -> cairo_status_t {
    auto* s = static_cast<Source*>(closure);
    if (length > s->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, s->at, length);
    // Moves both fields together, so left stays the number of bytes from at to the end of the
    // data.
    s->at += length;
    s->left -= length;
    return CAIRO_STATUS_SUCCESS;
  };
  return CairoBitmap::adopt(cairo_image_surface_create_from_png_stream(read, &source));
}

bool GraphicsHelper::saveImage(IImage* image, const char* path) const {
  ICairoSurface* s = queryInterfaceOf<ICairoSurface>(image);
  if (!s || !path) {
    // The query may have succeeded while path is null, and its reference must still go back.
    if (s) s->release();
    return false;
  }
  // Completes pending drawing so that the pixels written are current.
  cairo_surface_flush(s->getSurface());
  bool ok = cairo_surface_write_to_png(s->getSurface(), path) == CAIRO_STATUS_SUCCESS;
  s->release();
  return ok;
}
