/*
 * Arranges text and icon items into a block and paints it as the picture of a sprite. Layout
 * measures the items, places them one after another and derives the total size; drawing relies on
 * those rectangles, so layout has to run first. Item rectangles exclude the margin, which is added
 * once to the size and again to each position when drawing.
 */
#include "appshell/drag/standardspritedrawable.h"

#include <algorithm>

#include "appshell/views/usercontrol.h"
#include "core/text/utf8.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/graphics/themepainter.h"

DEFINE_CLASS(StandardSpriteDrawable, Object, "StandardSpriteDrawable");

namespace {

// Only the size counts here; layout sets the position. A text 50 wide and 12 high with a small
// icon gives 50 + 16 + 2 = 68 by 16.
void measure(SpriteItem& item) {
  Rect r;
  GetGraphicsHelper()->measureText(r, toUtf8(item.text), item.font);
  int32_t w = r.getWidth(), h = r.getHeight();
  if (item.icon) {
    w += item.iconSize() + 2;
    h = std::max(h, item.iconSize());
  }
  item.rect = Rect{0, 0, w, h};
}

}  // namespace

tresult StandardSpriteDrawable::queryInterface(const UID& iid, void** out) {
  return provideInterface<ISpriteDrawable>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void StandardSpriteDrawable::layout() {
  // One icon shown large in front of the texts.
  auto hasIcon = [](const SpriteItem& i) { return static_cast<bool>(i.icon); };
  // Applies to a single item with an icon, or to a pair in which one is bold without an icon and
  // the other has one.
  bool large = (items.size() == 1 && hasIcon(items[0])) ||
               (items.size() == 2 && ((items[0].font.style & Font::kBold && !hasIcon(items[0]) && hasIcon(items[1])) ||
                                      (items[1].font.style & Font::kBold && !hasIcon(items[1]) && hasIcon(items[0]))));
  if (large) {
    SpriteItem first;
    first.icon = hasIcon(items[0]) ? items[0].icon : items[1].icon;
    first.flags = SpriteItem::kLargeIcon | SpriteItem::kNextRight;
    first.font = UserControl::getDefaultFont();
    // The inserted item now carries the icon; left here it would be measured and drawn twice.
    for (SpriteItem& item : items) item.icon = nullptr;
    items.insert(items.begin(), first);
  }
  for (SpriteItem& item : items) measure(item);
  int32_t x = 0, y = 0, right = 0, bottom = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    SpriteItem& item = items[i];
    item.rect = Rect{x, y, x + item.rect.getWidth(), y + item.rect.getHeight()};
    right = std::max(right, item.rect.right);
    bottom = std::max(bottom, item.rect.bottom);
    // With spacing 2, an icon item ending at x 34 puts its neighbour at x 36. Items below that one
    // keep x 36, so the texts form a column beside the icon.
    if (item.flags & SpriteItem::kNextRight) {
      x = item.rect.right + spacing;
    } else {
      x = item.rect.left;
      y = item.rect.bottom + spacing;
    }
  }
  width = right;
  height = bottom;
  // An empty sprite stays 0 by 0; otherwise 100 by 40 with margin 3 becomes 106 by 46.
  if (width != 0 || height != 0) {
    width += 2 * margin;
    height += 2 * margin;
  }
}

void StandardSpriteDrawable::draw(IGraphics* graphics) {
  if (!graphics) return;
  Rect all{0, 0, width, height};
  if (backgroundImage) {
    graphics->drawImage(backgroundImage.get(), Rect{0, 0, backgroundImage->getWidth(), backgroundImage->getHeight()},
                        all, nullptr);
  } else {
    graphics->fillRect(all, backBrush);
    if (borderWidth > 0) graphics->frameRect(all, Pen(borderColor, borderWidth));
  }
  const IThemePainter& iconPainter = painter ? *painter : ThemePainter::instance();
  for (const SpriteItem& item : items) {
    Rect r = item.rect;
    r.left += margin;
    r.right += margin;
    r.top += margin;
    r.bottom += margin;
    int32_t textLeft = r.left;
    if (item.icon) {
      int32_t side = item.iconSize();
      iconPainter.drawIcon(graphics, item.icon.get(), Rect{r.left, r.top, r.left + side, r.top + side}, 0, 1.f);
      // Must match the icon width and gap added in measure, or the text no longer fits its
      // rectangle.
      textLeft += side + 2;
    }
    if (!item.text.isEmpty())
      graphics->drawText(Rect{textLeft, r.top, r.right, r.bottom}, toUtf8(item.text), item.font, Brush(item.textColor),
                         kAlignLeft);
  }
}
