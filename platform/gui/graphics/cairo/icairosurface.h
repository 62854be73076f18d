#pragma once
// How a port of this library reaches the pixels of an image it draws: the
// bitmaps and loaded images answer this interface with their cairo surface.

#include <cairo.h>

#include "platform/text/iunknown.h"

class ICairoSurface : public IUnknown {
 public:
  static constexpr UID iid{0x6A0E5C93, 0x2D48, 0x4F71, 0x8C, 0x3B, 0x19, 0xE7, 0x52, 0xA0, 0xD6, 0x4F};

  /// The surface (lent for the object's life); its device scale is the
  /// image's scale factor.
  virtual cairo_surface_t* getSurface() const = 0;

 protected:
  ~ICairoSurface() = default;
};
