#pragma once
// What a drag handler's sprite shows: the font and colour of its texts, a
// disabled flag, the items added to it, and the drawable built from them
// (a cache, held until the sprite is made).

#include <vector>

#include "appshell/drag/spriteitem.h"
#include "appshell/drag/standardspritedrawable.h"

struct DragSprite {
  Font font;
  uint32_t textColor = 0xFF000000u;
  bool disabled = false;
  ObjectReference<StandardSpriteDrawable> drawable;
  int32_t word = 0;
  std::vector<SpriteItem> items;

  DragSprite() = default;
  /// Copies everything but the drawable.
  DragSprite(const DragSprite& other)
      : font(other.font), textColor(other.textColor), disabled(other.disabled), word(other.word), items(other.items) {}
  DragSprite& operator=(const DragSprite&) = delete;

  /// Adds an item to show (icon held; null: none).
  void addItem(const String& text, const Font& itemFont, uint32_t color, IImage* icon, int32_t flags) {
    items.push_back(SpriteItem{Rect{}, text, itemFont, color, ObjectReference<IImage>(icon), flags});
  }
};
