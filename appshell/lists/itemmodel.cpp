/*
 * Paints the standard parts of a list cell (icon, check box, title, wrapped text) and answers the
 * base queries of an item model. The drawing functions are static and keep nothing: cell
 * rectangle, style, state and target all come in with DrawInfo, and without graphics they return
 * at once. Icons and check boxes go through the painter of the view's theme, texts take their
 * colour from getTextColor. The doPopup method takes the BoxedEditInfo of an edit request.
 */
#include "appshell/lists/itemmodel.h"

#include "appshell/lists/blendhalf.h"
#include "appshell/lists/boxededitinfo.h"
#include "appshell/views/guiobject.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "params/parameters/iobjectholder.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/graphics/themepainter.h"
#include "platform/gui/items/iparampopup.h"
#include "platform/gui/itheme.h"
#include "platform/gui/views/inativeview.h"

DEFINE_CLASS(ItemModel, Object, "ItemModel");

namespace {

// The painter of the theme of view; the library's own painter for a view
// without a theme, so cells still draw.
const IThemePainter& painterOf(INativeView* view) {
  const IThemePainter* painter = nullptr;
  VariantValue v;
  if (view && view->getProperty(INativeView::kTheme, v) && v.kind() == VariantValue::kObject) {
    // The property keeps the theme, and the theme its painter.
    if (auto theme = queryReference<ITheme>(v.object)) painter = theme->getPainter();
  }
  // v.object is used above, so the value is cleared only now, whichever way the test went.
  VariantValueClear(v);
  return painter ? *painter : ThemePainter::instance();
}

}  // namespace

tresult ItemModel::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemModel>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

IUnknown* ItemModel::objectOfItem(const ItemIndex& item) {
  if (!item.object) return nullptr;
  if (item.kind == ItemIndex::kObject) return retainOf(item.object);
  if (item.kind != ItemIndex::kHolder) return nullptr;
  auto holder = queryReference<IObjectHolder>(item.object);
  // The reference to the holder ends here, so the object it yields needs one of its own for the
  // caller.
  return holder ? retainOf(holder->getObject()) : nullptr;
}

bool ItemModel::interpretCommand(const CommandMsg&) { return false; }

void ItemModel::drawIcon(const DrawInfo& info, IImage* image, bool enabled) {
  if (!image || !info.graphics) return;
  painterOf(info.view).drawIcon(info.graphics, image, info.rect, info.style.iconOptions, enabled ? 1.f : 0.4f);
}

void ItemModel::drawCheckBox(const DrawInfo& info, bool checked, bool enabled, int32_t alignment) {
  if (!info.graphics) return;
  const IThemePainter& painter = painterOf(info.view);
  int32_t side = painter.getMetric(IThemePainter::kCheckBoxSize);
  const Rect& cell = info.rect;
  Rect box{0, 0, side, side};
  // With both bits set the left edge wins. Cell top 10, height 21, side 16: box.top = 10 + 10 - 8
  // = 12.
  if (alignment & 3) {
    box.top = cell.top + cell.getHeight() / 2 - side / 2;
    box.left = (alignment & 1) ? cell.left : cell.right - side;
    box.right = box.left + side;
    box.bottom = box.top + side;
  } else {
    box.centerIn(cell);
  }
  painter.drawCheckBox(info.graphics, box, checked ? IThemePainter::kChecked : IThemePainter::kUnchecked,
                       enabled ? IThemePainter::kEnabled : IThemePainter::kDisabled);
}

uint32_t ItemModel::getTextColor(const DrawInfo& info, bool enabled) {
  uint32_t text = info.style.textBrush.solidColorOr(Color::kBlack);
  if (enabled) return text;
  // Alpha 0x7F lets whatever lies behind the text show through, while blendHalf below needs the
  // background colour itself.
  if (info.state & DrawInfo::kSelected) return Color::withAlpha(text, 0x7F);
  return blendHalf(text, info.style.backBrush.solidColorOr(Color::kBlack));
}

void ItemModel::drawTitle(const DrawInfo& info, const String& title, bool enabled, int32_t extraStyle,
                          int32_t alignment) {
  if (!info.graphics) return;
  Font font = info.style.font;
  font.style |= extraStyle;
  std::string text = toUtf8(title);
  // The width is measured with the font that includes extraStyle, the same one that draws;
  // otherwise a style that widens the letters could overrun the cell.
  GetGraphicsHelper()->shortenText(text, info.rect.getWidth(), font, kShortenTextEnd);
  info.graphics->drawText(info.rect, text, font, Brush(getTextColor(info, enabled)), alignment);
}

void ItemModel::drawText(const DrawInfo& info, const String& text, int32_t alignment) {
  if (!info.graphics) return;
  info.graphics->drawTextBox(info.rect, toUtf8(text), info.style.font, Brush(getTextColor(info, true)), alignment);
}

bool ItemModel::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() != "doPopup") return Object::invokeMethod(result, message);
  auto parameter = queryReference<IParameter>(message.getArg(0).asObject());
  auto* editInfo = unknownCast<BoxedEditInfo>(message.getArg(1).asObject());
  if (parameter && editInfo) {
    if (auto popup = createGuiObject<IParamPopup>(IParamPopup::kClassId)) {
      INativeView* view = editInfo->getView();
      VariantValue theme;
      if (view) view->getProperty(INativeView::kTheme, theme);
      // The popup gets the theme before VariantValueClear drops the value's object; without a view
      // or a theme it gets null.
      popup->setTheme(theme.kind() == VariantValue::kObject ? theme.object : nullptr);
      VariantValueClear(theme);
      popup->setOption(0);
      const Rect& r = editInfo->getRect();
      // The popup opens at the cell's bottom left corner: a cell from (10, 20) to (110, 40) gives
      // the point (10, 40).
      popup->show(parameter.get(), view, Point{r.left, r.bottom}, 0x7FFF, 0x7FFF, "TreeMenu");
    }
  }
  result = true;
  return true;
}
