#pragma once
// What a view host's area shows, kept between frames: an image of the area
// at the display's scale, which a frame repaints only where its views
// changed, handed to GTK as fixed tiles (kTile device pixels square), each
// a cairo node painting a copy of its pixels. A tile nothing was painted on since the last frame is handed
// over as the very same render node, which GTK's comparison of frames
// passes over: the screen gets only the tiles painted anew.
//
// Owns its image surface, and one reference to each tile's node (which holds
// its copy of the pixels).
// GUI thread only.

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "platform/guivalues/rect.h"

class GtkBackingStore {
 public:
  /// A tile's side, device pixels: GTK repaints a changed tile whole, so
  /// small tiles keep a meter's frame small; many more would make each
  /// frame's list of nodes long.
  static constexpr int kTile = 64;

  GtkBackingStore() = default;
  ~GtkBackingStore();
  GtkBackingStore(const GtkBackingStore&) = delete;
  GtkBackingStore& operator=(const GtkBackingStore&) = delete;

  /// Makes the image width by height view units at scale device pixels per
  /// unit (each at least 1), when it is not that already: true when it was
  /// made anew (it is then clear, every tile to be made: paint it whole);
  /// false when it stays, or when cairo cannot make it (then surface() is
  /// null).
  bool resize(int width, int height, int scale);
  /// The image (lent), its device scale set; null before resize.
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }
  /// rect (view units) was painted anew: the tiles it touches are made
  /// again at the next snapshot.
  void touch(const Rect& rect);
  /// Appends every tile to snapshot (lent): those touched made anew from
  /// the image, the others as the nodes of the last call.
  void snapshot(GtkSnapshot* snapshot);
  /// Tiles made so far (a clean tile costs nothing).
  int64_t countTilesMade() const { return tilesMade_; }
  /// The tiles made by the last snapshot, in view units.
  const std::vector<Rect>& lastTiles() const { return lastTiles_; }

 private:
  void release();
  GskRenderNode* makeTile(int column, int row);

  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0, scale_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<GskRenderNode*> tiles_;  // one reference each; null: to be made
  int64_t tilesMade_ = 0;
  std::vector<Rect> lastTiles_;
};
