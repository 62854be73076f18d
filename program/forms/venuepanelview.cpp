#include "program/forms/venuepanelview.h"

#include <string>

#include "core/text/cstring.h"
#include "params/components/commandmsg.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "rooms/venuehistoryitem.h"
#include "rooms/venuehistoryitemcollection.h"
#include "rooms/venuemanager.h"

DEFINE_CLASS(VenuePanelView, UserControl, "VenuePanelView");

namespace {

constexpr uint32_t kBack = Color::make(0x24, 0x28, 0x2E);
constexpr uint32_t kHead = Color::make(0x2B, 0x30, 0x38);
constexpr uint32_t kRow = Color::make(0x33, 0x39, 0x42);
constexpr uint32_t kText = Color::make(0xE8, 0xEA, 0xED);
constexpr uint32_t kButton = Color::make(0x3D, 0x6F, 0xA5);

bool inside(const Rect& r, const Point& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

std::string text(VenueHistoryItem& item, const char* name) {
  String value;
  if (IParameter* p = item.getParams().lookup(name)) p->toString(value);
  return std::string(CString(value, TextEncoding::UTF8).str());
}

}  // namespace

VenuePanelView::VenuePanelView() = default;

VenuePanelView::VenuePanelView(const Rect& bounds, VenueManager* manager) : UserControl(bounds), manager_(manager) {
  if (!manager_) manager_ = VenueManager::instance();
  if (manager_) manager_->addObserver(asObserver());
}

VenuePanelView::VenuePanelView(const VenuePanelView& other) : UserControl(other) {}

VenuePanelView::~VenuePanelView() {
  if (manager_) manager_->removeObserver(asObserver());
}

Rect VenuePanelView::newVenueRect() const {
  const Rect client = getClientRect();
  return Rect{client.right - 100, 4, client.right - 10, kHeadHeight - 4};
}

Rect VenuePanelView::rowRect(int32_t index) const {
  const Rect client = getClientRect();
  const int32_t top = kHeadHeight + 2 + index * kRowHeight;
  return Rect{4, top, client.right - 4, top + kRowHeight - 2};
}

int32_t VenuePanelView::rowAt(const Point& p) const {
  VenueHistoryItemCollection* history = manager_ ? manager_->getHistory() : nullptr;
  if (!history) return -1;
  for (int32_t i = 0, n = history->countItems(); i < n; ++i)
    if (inside(rowRect(i), p)) return i;
  return -1;
}

void VenuePanelView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  g->fillRect(Rect{0, 0, client.right, kHeadHeight}, Brush(kHead));
  Font head;
  head.size = 13;
  head.style = Font::kBold;
  g->drawText(Rect{10, 0, client.right - 110, kHeadHeight}, "Venues", head, Brush(kText), kAlignLeft | kAlignVCenter);
  Font small;
  small.size = 10;
  const Rect button = newVenueRect();
  g->fillRect(button, Brush(kButton));
  g->drawText(button, "New venue", small, Brush(kText), kAlignHCenter | kAlignVCenter);
  VenueHistoryItemCollection* history = manager_ ? manager_->getHistory() : nullptr;
  for (int32_t i = 0, n = history ? history->countItems() : 0; i < n; ++i) {
    VenueHistoryItem* item = history->getItem(i);
    const Rect row = rowRect(i);
    if (!item || row.top >= client.bottom) break;
    g->fillRect(row, Brush(kRow));
    const std::string line = text(*item, "name") + "   " + text(*item, "speakers") + ", " + text(*item, "groups");
    g->drawText(Rect{row.left + 8, row.top, row.right - 8, row.bottom}, line, small, Brush(kText),
                kAlignLeft | kAlignVCenter);
  }
}

bool VenuePanelView::onMouseDown(const MouseEvent& event) {
  if (!manager_) return false;
  if (inside(newVenueRect(), event.where)) {
    CommandMsg command;
    command.category = CString("File");
    command.name = CString("New");
    (void)manager_->interpretCommand(command);
  } else {
    const int32_t row = rowAt(event.where);
    if (row < 0 || !manager_->getHistory()->openItem(row)) return false;
  }
  // The list shows what is on disk now: the venue left behind was saved.
  manager_->rebuildHistory();
  invalidate();
  return true;
}

void VenuePanelView::notify(ISubject* subject, IMessage& message) {
  if (manager_ && subject == manager_->asSubject()) {
    if (message.getID() == "destroyed") {
      manager_->removeObserver(asObserver());
      manager_ = nullptr;
    }
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
