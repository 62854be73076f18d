/*
 * Holds a sprite's drawable, place and visibility without showing anything itself. A picture is
 * made only when render is called, by letting the drawable paint into a fresh bitmap.
 */
#include "platform/gui/views/sprite.h"

#include <new>
#include <utility>

#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/system/files/pluginmanager.h"

namespace {

IUnknown* makeSprite() { return static_cast<ISprite*>(new (std::nothrow) Sprite); }

}  // namespace

void Sprite::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeSprite); }

Sprite::~Sprite() { releaseAndClear(drawable_); }

void Sprite::setDrawable(ISpriteDrawable* drawable) {
  // Retaining first lets the same drawable be set again without being destroyed.
  if (drawable) drawable->retain();
  ISpriteDrawable* old = std::exchange(drawable_, drawable);
  if (old) old->release();
}

void Sprite::place(INativeView* view, const Rect& size, int32_t flags) {
  // The view is kept without a reference. Only bit 0 of flags counts, so 3 shows the sprite and 2
  // hides it.
  view_ = view;
  size_ = size;
  visible_ = (flags & 1) != 0;
}

IBitmap* Sprite::render() const {
  if (!drawable_ || size_.isEmpty()) return nullptr;
  IBitmap* bitmap = GetGraphicsHelper()->createBitmap(size_.getWidth(), size_.getHeight(), IBitmap::kTransparent, 1.f);
  if (!bitmap) return nullptr;
  // Without a graphics object the bitmap is returned unpainted. The caller owns the bitmap and
  // must release it.
  if (IGraphics* g = GetGraphicsHelper()->createGraphics(bitmap)) {
    drawable_->draw(g);
    g->release();
  }
  return bitmap;
}
