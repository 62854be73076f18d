/*
 * Holds a bitmap as a cairo image surface, sized in units for callers and in pixels underneath,
 * with the scale factor linking the two. Drawing goes to the surface itself, while direct pixel
 * access goes through a copy: lock converts premultiplied pixels into a straight-channel buffer,
 * and unlock converts them back if writing was asked for. Code that touches pixel memory flushes
 * cairo first and marks the surface dirty after changing it, so cairo and the memory agree. The
 * object owns one surface reference and drops it when its own count reaches zero.
 */
#include "platform/gui/graphics/cairo/cairobitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/gui/graphics/color.h"

namespace {

constexpr float kMaxScale = 16.f;
constexpr int32_t kMaxPixels = 1 << 15;  // per side

int32_t toPixels(int32_t units, float scale) {
  // Rounds up so that a partly covered pixel still exists: 3 units at 1.5 make 5 pixels. The small
  // subtraction absorbs float error: 10 units at 1.1f come to about 11.0000002 and give 11, not
  // 12.
  double p = std::ceil(static_cast<double>(units) * scale - 1e-6);
  if (p < 1) return 1;
  if (p > kMaxPixels) return kMaxPixels;
  return static_cast<int32_t>(p);
}

// The native word of pixel (x, y).
inline uint32_t* pixelAt(uint8_t* data, int32_t stride, int32_t x, int32_t y) {
  return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x;
}

}  // namespace

CairoBitmap* CairoBitmap::create(int32_t width, int32_t height, int32_t kind, float scaleFactor) {
  // A scale that is not finite or not positive falls back to 1; sizes below 1 are raised to 1
  // instead of failing.
  if (!std::isfinite(scaleFactor) || scaleFactor <= 0.f) scaleFactor = 1.f;
  if (scaleFactor > kMaxScale) scaleFactor = kMaxScale;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  int32_t pw = toPixels(width, scaleFactor);
  int32_t ph = toPixels(height, scaleFactor);
  cairo_format_t format = kind == kOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* surface = cairo_image_surface_create(format, pw, ph);
  // cairo reports failure through the status of a surface object, not through null.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Lets drawing code work in units while cairo maps them to pixels.
  cairo_surface_set_device_scale(surface, scaleFactor, scaleFactor);
  auto* bitmap = new (std::nothrow) CairoBitmap(surface, width, height, scaleFactor);
  // Until the constructor has run, the reference still belongs to this function.
  if (!bitmap) cairo_surface_destroy(surface);
  return bitmap;
}

// Consumes the caller's reference on every path, failures included, so the caller must not destroy
// the surface afterwards.
CairoBitmap* CairoBitmap::adopt(cairo_surface_t* surface) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  int32_t w = cairo_image_surface_get_width(surface);
  int32_t h = cairo_image_surface_get_height(surface);
  auto* bitmap = new (std::nothrow) CairoBitmap(surface, w, h, 1.f);
  if (!bitmap) cairo_surface_destroy(surface);
  return bitmap;
}

CairoBitmap::CairoBitmap(cairo_surface_t* surface, int32_t width, int32_t height, float scale)
    : surface_(surface),
      width_(width),
      height_(height),
      scale_(scale),
      pixelWidth_(cairo_image_surface_get_width(surface)),
      pixelHeight_(cairo_image_surface_get_height(surface)),
      opaque_(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {}

CairoBitmap::~CairoBitmap() { cairo_surface_destroy(surface_); }

tresult CairoBitmap::queryInterface(const UID& iid, void** out) {
  return provideInterface<IBitmap>(this, iid, out, IImage::iid, IUnknown::iid) ||
                 provideInterface<IBitmapPixelAccess>(this, iid, out) || provideInterface<ICairoSurface>(this, iid, out)
             ? kResultOk
             : noInterface(out);
}

int32_t CairoBitmap::retain() { return ++count_; }

int32_t CairoBitmap::release() {
  int32_t n = --count_;
  // Uses the value this decrement produced; with other threads releasing too, only one call sees
  // 0.
  if (n == 0) delete this;
  return n;
}

// Takes pixel coordinates, not units.
uint32_t CairoBitmap::getPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
  cairo_surface_flush(surface_);
  uint32_t p = *pixelAt(cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_), x, y);
  // The top byte of an RGB24 pixel is undefined in cairo, so it is set to opaque before the
  // conversion reads it as alpha.
  if (opaque_) p |= 0xFF000000u;
  return Color::fromPremultipliedPixel(p);
}

void CairoBitmap::scroll(const Rect& rect, Point offset) {
  // The rectangle in pixels, clipped to the bitmap.
  auto px = [this](int32_t v) {
    // Rounds to the nearest pixel, halves upwards: at scale 1.5, 3 becomes 5 and -3 becomes -4.
    // The clamp keeps the cast and the sums below within int32_t.
    double p = std::floor(static_cast<double>(v) * scale_ + 0.5);
    return static_cast<int32_t>(p < -kMaxPixels ? -kMaxPixels : p > 2 * kMaxPixels ? 2 * kMaxPixels : p);
  };
  int32_t l = std::max(0, px(rect.left)), t = std::max(0, px(rect.top));
  int32_t r = std::min(pixelWidth_, px(rect.right)), b = std::min(pixelHeight_, px(rect.bottom));
  int32_t dx = px(offset.x), dy = px(offset.y);
  if (r <= l || b <= t || (dx == 0 && dy == 0)) return;
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  int32_t stride = cairo_image_surface_get_stride(surface_);
  // Target rows and columns whose source lies inside the rectangle.
  int32_t x0 = std::max(l, l + dx), x1 = std::min(r, r + dx);
  int32_t y0 = std::max(t, t + dy), y1 = std::min(b, b + dy);
  if (x1 > x0 && y1 > y0) {
    size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    // When moving down, rows are copied from the bottom up, otherwise from the top, so no source
    // row is overwritten before it is read. With dy = 0 source and target share a row, which
    // memmove allows.
    if (dy > 0) {
      for (int32_t y = y1 - 1; y >= y0; --y)
        std::memmove(pixelAt(data, stride, x0, y), pixelAt(data, stride, x0 - dx, y - dy), bytes);
    } else {
      for (int32_t y = y0; y < y1; ++y)
        std::memmove(pixelAt(data, stride, x0, y), pixelAt(data, stride, x0 - dx, y - dy), bytes);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

tresult CairoBitmap::lock(BitmapData& out, int32_t, int32_t mode) {
  // One lock at a time: a second one fails and leaves out untouched.
  if (locked_) return kResultFalse;
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  int32_t stride = cairo_image_surface_get_stride(surface_);
  int32_t rowBytes = pixelWidth_ * 4;
  // Rows are packed without padding, so rowBytes can differ from the surface's stride.
  lockBuffer_.assign(static_cast<size_t>(rowBytes) * pixelHeight_, 0);
  for (int32_t y = 0; y < pixelHeight_; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    uint8_t* dst = lockBuffer_.data() + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < pixelWidth_; ++x, dst += 4) {
      uint32_t p = src[x];
      if (opaque_) p |= 0xFF000000u;
      uint32_t c = Color::fromPremultipliedPixel(p);
      dst[0] = static_cast<uint8_t>(Color::blue(c));
      dst[1] = static_cast<uint8_t>(Color::green(c));
      dst[2] = static_cast<uint8_t>(Color::red(c));
      dst[3] = static_cast<uint8_t>(Color::alpha(c));
    }
  }
  locked_ = true;
  lockWrites_ = mode == kLockReadWrite;
  out.width = pixelWidth_;
  out.height = pixelHeight_;
  out.rowBytes = rowBytes;
  out.bitsPerPixel = 32;
  out.scan0 = lockBuffer_.data();
  return kResultOk;
}

tresult CairoBitmap::unlock(BitmapData& data) {
  if (!locked_) return kResultFalse;
  // After a lock for reading only, changes made in the buffer are dropped.
  if (lockWrites_) {
    uint8_t* target = cairo_image_surface_get_data(surface_);
    int32_t stride = cairo_image_surface_get_stride(surface_);
    int32_t rowBytes = pixelWidth_ * 4;
    for (int32_t y = 0; y < pixelHeight_; ++y) {
      // Reads the bitmap's own buffer, not data.scan0, so pointing scan0 at other memory has no
      // effect.
      const uint8_t* src = lockBuffer_.data() + static_cast<size_t>(y) * rowBytes;
      uint32_t* dst = reinterpret_cast<uint32_t*>(target + static_cast<ptrdiff_t>(y) * stride);
      for (int32_t x = 0; x < pixelWidth_; ++x, src += 4) {
        // An opaque bitmap ignores the alpha the caller wrote.
        uint32_t a = opaque_ ? 0xFF : src[3];
        dst[x] = Color::toPremultipliedPixel(Color::make(src[2], src[1], src[0], a));
      }
    }
    cairo_surface_mark_dirty(surface_);
  }
  locked_ = false;
  lockWrites_ = false;
  lockBuffer_.clear();
  // Frees the memory too, so scan0 from the matching lock is invalid from here on; the caller's
  // record is reset for that reason.
  lockBuffer_.shrink_to_fit();
  data = BitmapData{};
  return kResultOk;
}
