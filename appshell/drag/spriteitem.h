#pragma once
// One entry of a drag sprite: a text in a font and colour, an optional icon
// (held) and its place. Flags: kNextRight places the next item to the right
// of this one (else below it); kLargeIcon makes the icon 32 pixels (else 16).

#include <utility>

#include "core/text/string.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/rect.h"
#include "platform/gui/iimage.h"

struct SpriteItem {
  enum Flags : int32_t { kNextRight = 1, kLargeIcon = 2 };

  Rect rect;
  String text;
  Font font;
  uint32_t textColor = 0xFF000000u;
  IImage* icon = nullptr;  // held
  int32_t flags = 0;

  SpriteItem() = default;
  SpriteItem(const SpriteItem& other)
      : rect(other.rect),
        text(other.text),
        font(other.font),
        textColor(other.textColor),
        icon(retainOf(other.icon)),
        flags(other.flags) {}
  SpriteItem& operator=(const SpriteItem& other) {
    if (this != &other) {
      SpriteItem copy(other);
      std::swap(rect, copy.rect);
      std::swap(text, copy.text);
      std::swap(font, copy.font);
      std::swap(textColor, copy.textColor);
      std::swap(icon, copy.icon);
      std::swap(flags, copy.flags);
    }
    return *this;
  }
  ~SpriteItem() { releaseAndClear(icon); }

  void setIcon(IImage* image) {
    IImage* old = icon;
    icon = retainOf(image);
    if (old) old->release();
  }
  int32_t iconSize() const { return (flags & kLargeIcon) ? 32 : 16; }
};
