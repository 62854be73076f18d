/*
 * Keeps a cairo image of an area and turns it into a grid of render nodes for GTK, remaking only
 * those whose pixels changed. A caller sizes the image with resize, paints on it, reports what it
 * painted through touch, and then calls snapshot. An empty slot in tiles_ is the one sign that a
 * tile is out of date: resize empties them all, touch empties some, and snapshot fills the empty
 * ones through makeTile. Painting that is not reported stays off the screen, because the old node
 * is handed over again.
 */
#include "platform/gui/gtk/gtkbackingstore.h"

#include <algorithm>
#include <cstring>
#include <utility>

GtkBackingStore::~GtkBackingStore() { release(); }

void GtkBackingStore::release() {
  for (GskRenderNode*& tile : tiles_)
    if (tile) gsk_render_node_unref(std::exchange(tile, nullptr));
  tiles_.clear();
  if (surface_) cairo_surface_destroy(std::exchange(surface_, nullptr));
  width_ = height_ = 0;
  columns_ = rows_ = 0;
}

bool GtkBackingStore::resize(int width, int height, int scale) {
  width = std::max(1, width);
  height = std::max(1, height);
  scale = std::max(1, scale);
  // The surface_ test matters after a failure: with no image, the same size is tried again instead
  // of being taken as already made.
  if (surface_ && width == width_ && height == height_ && scale == scale_) return false;
  release();
  // Past what cairo's image surfaces take, nothing is made (and nothing shows).
  const int64_t pw = static_cast<int64_t>(width) * scale, ph = static_cast<int64_t>(height) * scale;
  if (pw > 32767 || ph > 32767) return false;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pw), static_cast<int>(ph));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_set_device_scale(surface, scale, scale);
  surface_ = surface;
  width_ = width;
  height_ = height;
  scale_ = scale;
  // Rounded up, so a partial tile covers the rest: 800 by 600 units at scale 2 are 1600 by 1200
  // pixels, which gives 25 columns and 19 rows.
  columns_ = static_cast<int>((pw + kTile - 1) / kTile);
  rows_ = static_cast<int>((ph + kTile - 1) / kTile);
  tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), nullptr);
  return true;
}

void GtkBackingStore::touch(const Rect& rect) {
  if (!surface_ || rect.isEmpty()) return;
  // In device pixels, the tiles it reaches into.
  const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(rect.left) * scale_);
  const int64_t top = std::max<int64_t>(0, static_cast<int64_t>(rect.top) * scale_);
  const int64_t right =
      std::min<int64_t>(static_cast<int64_t>(width_) * scale_, static_cast<int64_t>(rect.right) * scale_);
  const int64_t bottom =
      std::min<int64_t>(static_cast<int64_t>(height_) * scale_, static_cast<int64_t>(rect.bottom) * scale_);
  if (right <= left || bottom <= top) return;
  // Right and bottom are exclusive, hence the - 1: at scale 2, units 10 to 40 are pixels 20 to 80
  // and reach columns 0 and 1, while a rect ending at pixel 64 stays in column 0.
  for (int64_t row = top / kTile; row <= (bottom - 1) / kTile; ++row)
    for (int64_t column = left / kTile; column <= (right - 1) / kTile; ++column) {
      GskRenderNode*& tile = tiles_[static_cast<size_t>(row * columns_ + column)];
      if (tile) gsk_render_node_unref(std::exchange(tile, nullptr));
    }
}

GskRenderNode* GtkBackingStore::makeTile(int column, int row) {
  // Cairo must finish pending drawing before the image's bytes are read directly; mark_dirty below
  // is the counterpart after writing the copy's bytes.
  cairo_surface_flush(surface_);
  const int pw = cairo_image_surface_get_width(surface_), ph = cairo_image_surface_get_height(surface_);
  const int x = column * kTile, y = row * kTile;
  // Tiles at the right and bottom edges are cut to the image: with 1200 pixel rows, tile row 18
  // starts at 1152 and is 48 high.
  const int w = std::min(kTile, pw - x), h = std::min(kTile, ph - y);
  // The tile keeps a copy of its pixels: the image goes on changing.
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS) {
    // The two images have different widths and so may have different strides; rows are therefore
    // copied one by one, at 4 bytes a pixel.
    const int from = cairo_image_surface_get_stride(surface_), to = cairo_image_surface_get_stride(pixels);
    const unsigned char* source = cairo_image_surface_get_data(surface_);
    unsigned char* target = cairo_image_surface_get_data(pixels);
    for (int r = 0; r < h; ++r)
      std::memcpy(target + static_cast<size_t>(r) * static_cast<size_t>(to),
                  source + static_cast<size_t>(y + r) * static_cast<size_t>(from) + static_cast<size_t>(x) * 4,
                  static_cast<size_t>(w) * 4);
    cairo_surface_mark_dirty(pixels);
    cairo_surface_set_device_scale(pixels, scale_, scale_);
  }
  // A cairo node that paints the copy: GTK's cairo renderer replays it as
  // one composite clipped to what it redraws, where a texture would be
  // converted pixel by pixel into a new image on every frame it is drawn.
  const float s = static_cast<float>(scale_);
  const graphene_rect_t bounds = GRAPHENE_RECT_INIT(x / s, y / s, w / s, h / s);
  GskRenderNode* node = gsk_cairo_node_new(&bounds);
  cairo_t* cr = gsk_cairo_node_get_draw_context(node);
  cairo_set_source_surface(cr, pixels, x / static_cast<double>(scale_), y / static_cast<double>(scale_));
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(pixels);
  ++tilesMade_;
  // Rounded outwards to whole units: at scale 3, pixels 64 to 128 become units 21 to 43.
  lastTiles_.push_back(Rect{x / scale_, y / scale_, (x + w + scale_ - 1) / scale_, (y + h + scale_ - 1) / scale_});
  return node;
}

void GtkBackingStore::snapshot(GtkSnapshot* snapshot) {
  lastTiles_.clear();
  if (!surface_) return;
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column) {
      GskRenderNode*& tile = tiles_[static_cast<size_t>(row * columns_ + column)];
      if (!tile) tile = makeTile(column, row);
      // The snapshot takes a reference of its own; the one from makeTile stays in tiles_ for the
      // next frame.
      gtk_snapshot_append_node(snapshot, tile);
    }
}
