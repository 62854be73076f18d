#pragma once
// The drawing of a drag sprite: a background (image, or brush and border)
// and a list of items laid out in rows and columns.
//
// Layout: (1) one item with an icon, or two items of which one has font
// style bit 0 and no icon and the other an icon: the icons move into a new
// first item (large icon, next to the right, empty text); (2) each item is
// its text's size, wider by its icon + 2 and at least as high as the icon;
// (3) items are placed in order from (0, 0), after a kNextRight item to its
// right (+ spacing), otherwise below it (+ spacing); the size is the largest
// right and bottom edge, grown by 2 x margin when not zero.

#include <vector>

#include "appshell/drag/spriteitem.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/ithemepainter.h"
#include "platform/gui/views/isprite.h"

class StandardSpriteDrawable : public Object, public ISpriteDrawable {
  DECLARE_CLASS(StandardSpriteDrawable, Object)

 public:
  StandardSpriteDrawable() = default;
  StandardSpriteDrawable(const StandardSpriteDrawable& other) = default;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Paints the background, then each item offset by the margin: its icon
  /// at its left, its text 2 pixels right of the icon, left-aligned.
  void draw(IGraphics* graphics) override;

  void addItem(const SpriteItem& item) { items.push_back(item); }
  /// Lays the items out (see above) and sets width and height.
  void layout();
  /// The background image (held; null: none).
  void setBackgroundImage(IImage* image) { backgroundImage.assign(image); }

  Brush backBrush{0xFFFFFFFFu};
  uint32_t borderColor = 0xFF000000u;
  float borderWidth = 0;
  int32_t margin = 3;
  int32_t spacing = 2;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<SpriteItem> items;
  /// The painter of icons (lent; null: the library's).
  const IThemePainter* painter = nullptr;

 private:
  ObjectReference<IImage> backgroundImage;
};
