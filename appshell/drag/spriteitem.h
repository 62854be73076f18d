#pragma once
// One entry of a drag sprite: a text in a font and colour, an optional icon
// and its place. Flags: kNextRight places the next item to the right of this
// one (else below it); kLargeIcon makes the icon 32 pixels (else 16).

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/iimage.h"
#include "platform/guivalues/rect.h"

struct SpriteItem {
  enum Flags : int32_t { kNextRight = 1, kLargeIcon = 2 };

  Rect rect;
  String text;
  Font font;
  uint32_t textColor = 0xFF000000u;
  ObjectReference<IImage> icon;
  int32_t flags = 0;

  int32_t iconSize() const { return (flags & kLargeIcon) ? 32 : 16; }
};
