#pragma once
// A sprite of the GUI library: a small picture that floats over a view and
// follows the pointer during a drag. Its drawable paints it.

#include <cstdint>

#include "platform/guivalues/point.h"
#include "platform/guivalues/rect.h"
#include "platform/text/iunknown.h"

class IGraphics;
class INativeView;

class ISpriteDrawable : public IUnknown {
 public:
  static constexpr UID iid{0x5C0A97E3, 0x64B1, 0x4F28, 0x8D, 0x0C, 0x2A, 0x71, 0xE6, 0x93, 0x4B, 0x15};
  /// Paints the sprite into graphics with its top left corner at (0, 0).
  virtual void draw(IGraphics* graphics) = 0;

 protected:
  ~ISpriteDrawable() = default;
};

class ISprite : public IUnknown {
 public:
  static constexpr UID iid{0x07ABEFC8, 0x48AD, 0x401D, 0x88, 0x9C, 0xC2, 0xEF, 0x1A, 0x11, 0x8B, 0xE7};
  /// The class made through the plug-in manager.
  static constexpr UID kClassId{0x7DA79F66, 0x4676, 0x460E, 0xB1, 0x66, 0x2C, 0xDE, 0xF8, 0x74, 0xBD, 0xF4};

  /// The drawable (retained).
  virtual void setDrawable(ISpriteDrawable* drawable) = 0;
  /// Places the sprite on view (lent: the view outlives the drag) with its
  /// size rect; flags 1: visible at once.
  virtual void place(INativeView* view, const Rect& size, int32_t flags) = 0;
  /// Moves its top left corner to p (view coordinates).
  virtual void moveTo(Point p) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  virtual Point getPosition() const = 0;

 protected:
  ~ISprite() = default;
};
