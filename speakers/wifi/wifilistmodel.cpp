/*
 * Paints the rows of the network list and passes the selection on to the manager. Attaching a view
 * loads the three images from that view's theme. Until then, or where the theme lacks one,
 * drawCell leaves the cell empty yet still reports it as drawn. The network is read from its row
 * at each paint, and strengthFrame turns its strength into a position in the image strip.
 */
#include "speakers/wifi/wifilistmodel.h"

#include <cmath>
#include <string>

#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/items/icolumnlist.h"
#include "platform/gui/itheme.h"
#include "platform/gui/themeimage.h"
#include "platform/gui/views/inativeview.h"
#include "platform/text/variantvalue.h"
#include "speakers/wifi/networksetupmanager.h"

namespace {

// The values are column positions, so they must follow the order of the addColumn calls in the
// constructor.
enum Column : int32_t { kSpace = 0, kTitle = 1, kLock = 2, kStrength = 3, kArrow = 4 };

/// The image name of the theme of view (null without theme or image).
ObjectReference<IImage> themeImage(INativeView* view, const char* name) {
  ObjectReference<IImage> image;
  VariantValue v;
  if (view && view->getProperty(INativeView::kTheme, v) && v.kind() == VariantValue::kObject) {
    if (auto theme = queryReference<ITheme>(v.object)) image = adoptReference(loadThemeImage(theme.get(), name));
  }
  VariantValueClear(v);
  return image;
}

/// image centred in the cell.
void drawCentered(const DrawInfo& info, IImage* image, const Rect& source, float opacity) {
  const int32_t w = source.getWidth(), h = source.getHeight();
  const int32_t left = info.rect.left + (info.rect.getWidth() - w) / 2;
  const int32_t top = info.rect.top + (info.rect.getHeight() - h) / 2;
  ImageOptions options;
  options.opacity = opacity;
  info.graphics->drawImage(image, source, Rect{left, top, left + w, top + h}, &options);
}

}  // namespace

WifiListModel::WifiListModel(NetworkSetupManager& manager) : manager_(manager) {
  if (IColumnList* columns = getColumnList()) {
    columns->addColumn("space", "", 20);
    columns->addColumn("title", "", 476);
    columns->addColumn("lock", "", 40);
    columns->addColumn("strength", "", 40);
    columns->addColumn("arrow", "", 40);
  }
}

int32_t WifiListModel::strengthFrame(float strength, int32_t frames) {
  if (frames <= 0) return 0;
  const double x = std::round(static_cast<double>(strength) * frames * 0.01);  // halves away from zero
  if (!(x > 0)) return 0;                                                      // below 0, and not a number
  // Compared as a double before the cast, so a huge strength cannot overflow int32_t. With 5
  // frames, 50 percent gives 2.5 and so frame 3; 100 percent gives 5 and is held at 4.
  return x >= frames - 1 ? frames - 1 : static_cast<int32_t>(x);
}

bool WifiListModel::drawCell(ItemIndex row, int32_t column, const DrawInfo& info) {
  ListViewItem* listed = resolveItem(row);
  // The cast below is valid only for rows of this class, so others are refused first.
  if (!listed || !listed->canCast(&NetworkSetupManager::WifiListItem::kClassInfo) || !info.graphics) return false;
  auto* item = static_cast<NetworkSetupManager::WifiListItem*>(listed);
  const NetworkSetupManager::Wifi& wifi = item->getWifi();
  switch (column) {
    case kTitle:
      drawTitle(info, wifi.ssid, wifi.common, 0, kAlignLeft);
      return true;
    case kLock:
      if (wifi.locked && lock_) drawIcon(info, lock_.get(), wifi.common);
      return true;
    case kStrength:
      if (strength_ && strength_->getWidth() > 0) {
        const int32_t side = strength_->getWidth();
        // A 20 by 100 image gives 5 frames, and frame 3 starts at y = 60. An image lower than its
        // width counts as one frame.
        const int32_t frames = strength_->getHeight() / side > 0 ? strength_->getHeight() / side : 1;
        const int32_t frame = strengthFrame(wifi.strength, frames);
        drawCentered(info, strength_.get(), Rect{0, frame * side, side, frame * side + side}, wifi.common ? 1.f : 0.5f);
      }
      return true;
    case kArrow:
      if (wifi.common && arrow_) drawIcon(info, arrow_.get(), true);
      return true;
    default:
      return true;
  }
}

void WifiListModel::onSelectionChanged() { manager_.chooseNetwork(getFirstSelectedItem()); }

void WifiListModel::onViewAttached(bool attached) {
  // A detach keeps the images; the next attach replaces them from the new view's theme.
  if (!attached || !itemView) return;
  INativeView* view = itemView->getNativeView();
  lock_ = themeImage(view, "wifiLock");
  strength_ = themeImage(view, "wifiStrength");
  arrow_ = themeImage(view, "wifiArrow");
}
