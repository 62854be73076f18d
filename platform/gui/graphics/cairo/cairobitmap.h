#pragma once
// A bitmap on a cairo image surface (ARGB32, or RGB24 for opaque bitmaps)
// whose device scale is the bitmap's scale factor.

#include <cairo.h>

#include <atomic>
#include <vector>

#include "platform/gui/graphics/cairo/icairosurface.h"
#include "platform/gui/graphics/ibitmap.h"

class CairoBitmap final : public IBitmap, public IBitmapPixelAccess, public ICairoSurface {
 public:
  /// Sizes as IGraphicsHelper::createBitmap; null when cairo cannot make the
  /// surface.
  static CairoBitmap* create(int32_t width, int32_t height, int32_t kind, float scaleFactor);
  /// Adopts surface (a reference the caller made), scale 1; null for a
  /// surface in error.
  static CairoBitmap* adopt(cairo_surface_t* surface);

  // IUnknown: IBitmap, IImage, IBitmapPixelAccess, ICairoSurface.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override;
  int32_t release() override;

  // IImage / IBitmap
  int32_t getWidth() const override { return width_; }
  int32_t getHeight() const override { return height_; }
  float getScaleFactor() const override { return scale_; }
  int32_t getPixelWidth() const override { return pixelWidth_; }
  int32_t getPixelHeight() const override { return pixelHeight_; }

  // IBitmapPixelAccess
  void scroll(const Rect& rect, Point offset) override;
  tresult lock(BitmapData& out, int32_t flags, int32_t mode) override;
  tresult unlock(BitmapData& data) override;

  // ICairoSurface
  cairo_surface_t* getSurface() const override { return surface_; }

  /// The colour word of pixel (x, y), 0 outside the bitmap (tests, views
  /// that sample a colour).
  uint32_t getPixel(int32_t x, int32_t y) const;

 private:
  CairoBitmap(cairo_surface_t* surface, int32_t width, int32_t height, float scale);
  ~CairoBitmap();
  CairoBitmap(const CairoBitmap&) = delete;
  CairoBitmap& operator=(const CairoBitmap&) = delete;

  std::atomic<int32_t> count_{1};
  cairo_surface_t* surface_;
  int32_t width_;
  int32_t height_;
  float scale_;
  int32_t pixelWidth_;
  int32_t pixelHeight_;
  bool opaque_;
  std::vector<uint8_t> lockBuffer_;
  bool locked_ = false;
  bool lockWrites_ = false;
};
