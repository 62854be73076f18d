/*
 * Shows the stored venues of a VenueManager as scrolling rows and carries out opening, creating,
 * renaming and deleting from mouse presses. The rows come straight from the history's item model,
 * and the panel itself keeps just the scroll position and the URL of the selected venue. The
 * actions change the manager first and then call listChanged, which corrects the scroll position,
 * places the entry views and asks for a redraw. Messages from the manager take the same path,
 * while those from the observed venue only repaint. The manager can go while a dialog or an
 * opening runs, which is why the references are guarded.
 */
#include "program/forms/venuepanelview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "appshell/views/guiobject.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "params/components/commandmsg.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/ialert.h"
#include "platform/gui/views/boxlayout.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/formstyle.h"
#include "program/forms/nameentry.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/venue.h"

DEFINE_CLASS(VenuePanelView, UserControl, "VenuePanelView");

namespace {

constexpr uint32_t kBack = Color::make(0x24, 0x28, 0x2E);
constexpr uint32_t kHead = FormStyle::kControl;
constexpr uint32_t kRow = Color::make(0x33, 0x39, 0x42);
constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kSelected = Color::make(0x3D, 0x55, 0x75);

String value(VenueHistoryItem& item, const char* name) {
  String out;
  // An item without a parameter of this name gives an empty string.
  if (IParameter* p = item.getParams().lookup(name)) p->toString(out);
  return out;
}

/// The buttons of the head of a panel with client, left to right:
/// "Rename", "Delete", "New venue", against the right edge, 6 pixels apart
/// and 10 from the edges.
std::vector<Rect> headButtons(const Rect& client) {
  // For a client 400 wide the line runs from 10 to 390. The buttons and gaps need 64 + 6 + 58 + 6
  // + 90 = 224, so "Rename" starts at 166, "Delete" at 236 and "New venue" at 300.
  const Rect line{client.left + 10, 4, client.right - 10, VenuePanelView::kHeadHeight - 4};
  return BoxLayout::row(6, BoxLayout::Alignment::kEnd)
      .place(line, {BoxLayout::fixed(64), BoxLayout::fixed(58), BoxLayout::fixed(90)});
}

}  // namespace

VenuePanelView::VenuePanelView() = default;

VenuePanelView::VenuePanelView(const Rect& bounds, VenueManager* manager) : UserControl(bounds), manager_(manager) {
  if (!manager_) manager_.assign(VenueManager::instance());
  if (manager_) manager_->addObserver(asObserver());
  // The venue is observed beside the manager because their messages are treated differently: the
  // manager's renew the list, the venue's only repaint it.
  venue_.assign(manager_ ? manager_->getActiveVenue() : nullptr);
  if (venue_) venue_->addObserver(asObserver());
  updateEntries();
}

// The copy has no manager and no venue, so it shows no rows and is registered with nobody.
VenuePanelView::VenuePanelView(const VenuePanelView& other) : UserControl(other) {}

VenuePanelView::~VenuePanelView() {
  // A reference whose object was freed earlier reads null here, and there is nothing left to
  // unregister from.
  if (venue_) venue_->removeObserver(asObserver());
  if (manager_) manager_->removeObserver(asObserver());
}

// The numbers used here and in the two methods below are positions in the row that headButtons
// lays out, so changing the order there means changing them too.
Rect VenuePanelView::newVenueRect() const { return headButtons(getClientRect())[2]; }

Rect VenuePanelView::renameRect() const { return headButtons(getClientRect())[0]; }

Rect VenuePanelView::deleteRect() const { return headButtons(getClientRect())[1]; }

Rect VenuePanelView::rowRect(int32_t index) const {
  const Rect client = getClientRect();
  // Rows are counted from firstRow_. With firstRow_ 1, row 3 starts at 28 + 2 + 2 * 22 = 74 and
  // ends at 94, leaving a gap of 2 before the next; row 0 lands at 8 to 28, behind the head line.
  const int32_t top = kHeadHeight + 2 + (index - firstRow_) * kRowHeight;
  return Rect{4, top, client.right - 4, top + kRowHeight - 2};
}

ObjectReference<IItemModel> VenuePanelView::model() const {
  return HistoryEntryViews::modelOf(manager_ ? manager_->getHistory() : nullptr);
}

// The pointer is lent by the history. A caller that still needs the item after a dialog or a
// rebuilt history must hold its own reference, as renameSelected and deleteSelected do.
VenueHistoryItem* VenuePanelView::itemAt(int32_t row) const { return HistoryEntryViews::itemAt(model().get(), row); }

int32_t VenuePanelView::countRows() const {
  const auto items = model();
  return items ? items->getItemCount() : 0;
}

int32_t VenuePanelView::rowAt(const Point& p) const {
  if (p.y < kHeadHeight) return -1;  // rows scrolled past lie under the head line
  for (int32_t i = firstRow_, n = countRows(); i < n; ++i)
    if (rowRect(i).pointInside(p)) return i;
  return -1;
}

int32_t VenuePanelView::rowOfUrl(const Url& url) const {
  // An empty URL means that nothing was clicked, so it is answered before it can be compared with
  // an item's URL.
  if (url.isEmpty()) return -1;
  for (int32_t i = 0, n = countRows(); i < n; ++i)
    if (VenueHistoryItem* item = itemAt(i); item && item->getUrl().isEqualUrl(url, false)) return i;
  return -1;
}

int32_t VenuePanelView::getSelectedRow() const {
  if (!manager_) return -1;
  // The selection is kept as a URL because row numbers shift when the history is rebuilt. When
  // that URL is empty or no longer listed, the open venue counts as selected.
  const int32_t row = rowOfUrl(selected_);
  return row >= 0 ? row : rowOfUrl(manager_->venueUrl(*manager_->getActiveVenue()));
}

VenueHistoryItem* VenuePanelView::selectedItem() const {
  // The row can be -1 and is passed on as it is, so itemAt has to answer null for it; the callers
  // test for that.
  const int32_t row = getSelectedRow();
  return itemAt(row);
}

int32_t VenuePanelView::lastFirstRow() const {
  // With a client bottom of 250, (250 - 28 - 2) / 22 = 10 rows fit, so 14 venues give 4 as the
  // last scroll position. Counting at least one row as shown keeps the last venue within reach in
  // a very low strip, and a result of 0 means there is nothing to scroll.
  const int32_t shown = std::max((getClientRect().bottom - kHeadHeight - 2) / kRowHeight, 1);
  return std::max(countRows() - shown, 0);
}

void VenuePanelView::updateEntries() {
  // Here the rows are the history indexes in their own order, 0, 1, 2 and so on, without sorting.
  std::vector<int32_t> rows(static_cast<size_t>(countRows()));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int32_t>(i);
  entries_.update(NativeView::from(getNativeView()), model().get(), rows);
  // Rows scrolled past lie under the head line: their entries are hidden.
  for (int32_t i = 0, n = entries_.count(); i < n; ++i) {
    const int32_t row = entries_.rowAt(i);
    entries_.place(i, row >= firstRow_ ? rowRect(row) : Rect());
  }
}

void VenuePanelView::listChanged() {
  // The scroll position is corrected before the entries are placed, since rowRect depends on it.
  // If 14 venues shrink to 12 while 10 fit, a firstRow_ of 4 becomes 2.
  firstRow_ = std::clamp(firstRow_, 0, lastFirstRow());
  updateEntries();
  invalidate();
}

void VenuePanelView::onSize(const Point& size) {
  UserControl::onSize(size);
  listChanged();
}

void VenuePanelView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  // The entries are drawn after this call: the ones of a list read again
  // since are made here.
  updateEntries();
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  g->fillRect(Rect{0, 0, client.right, kHeadHeight}, Brush(kHead));
  Font head;
  head.size = 13;
  head.style = Font::kBold;
  // The title ends 6 pixels before "Rename", so the two do not overlap.
  g->drawText(Rect{10, 0, renameRect().left - 6, kHeadHeight}, "Venues", head, Brush(kText),
              kAlignLeft | kAlignVCenter);
  const int32_t selected = getSelectedRow();
  const struct {
    Rect rect;
    const char* label;
    bool on;
  } buttons[] = {{newVenueRect(), "New venue", true},
                 {renameRect(), "Rename", selected >= 0},
                 {deleteRect(), "Delete", selected >= 0}};
  for (const auto& b : buttons) FormStyle::drawButton(*g, b.rect, b.label, b.on);
  // The rows; the entry views on them draw what they hold.
  for (int32_t i = firstRow_, n = countRows(); i < n; ++i) {
    const Rect row = rowRect(i);
    if (row.top >= client.bottom) break;
    g->fillRect(row, Brush(i == selected ? kSelected : kRow));
  }
}

bool VenuePanelView::onMouseDown(const MouseEvent& event) {
  if (!manager_) return false;
  if (renameRect().pointInside(event.where)) {
    (void)renameSelected();
    return true;
  }
  if (deleteRect().pointInside(event.where)) {
    (void)deleteSelected();
    return true;
  }
  if (newVenueRect().pointInside(event.where)) {
    // A canceled entry changed nothing, so the history is not rebuilt. The press still counts as
    // handled.
    if (!newVenue()) return true;
  } else {
    const int32_t row = rowAt(event.where);
    VenueHistoryItem* item = itemAt(row);
    if (!item) return false;
    // Stored before opening, so a venue that cannot be opened is highlighted all the same and can
    // be renamed or deleted.
    selected_ = item->getUrl();
    if (!HistoryEntryViews::open(model().get(), row)) {
      invalidate();  // selected all the same
      return true;
    }
  }
  // The list shows what is on disk now: the venue left behind was saved.
  manager_->rebuildHistory();
  listChanged();
  return true;
}

bool VenuePanelView::newVenue() {
  if (!manager_ || !NameEntry::createVenue(*manager_.get())) return false;
  // createVenue has made the new venue the active one by now, so this URL is the new venue's and
  // its row gets the highlight.
  selected_ = manager_->venueUrl(*manager_->getActiveVenue());
  listChanged();
  return true;
}

bool VenuePanelView::renameSelected() {
  VenueHistoryItem* item = selectedItem();
  if (!item) return false;
  // Holds the item through the text entry and the rebuilding of the history, either of which could
  // otherwise release it.
  ObjectReference<VenueHistoryItem> keep(item);
  String typed;
  if (!NameEntry::ask(u"Rename Venue", u"New name of the venue:", value(*item, "name"), typed)) return false;
  // Asked before the renaming, while the item's URL can still be matched with that of the open
  // venue.
  const bool wasOpen = item->getUrl().isEqualUrl(manager_->venueUrl(*manager_->getActiveVenue()), false);
  if (!item->rename(typed)) return false;
  selected_ = item->getUrl();
  // The history has to be rebuilt before rowOfUrl looks for the new URL; opening the venue again
  // is then followed by a second rebuild.
  manager_->rebuildHistory();
  // Renaming sets the open venue aside; the person was working on it, so it comes back.
  if (const int32_t row = rowOfUrl(selected_); wasOpen && row >= 0) {
    (void)HistoryEntryViews::open(model().get(), row);
    manager_->rebuildHistory();
  }
  listChanged();
  return true;
}

bool VenuePanelView::deleteSelected() {
  VenueHistoryItem* item = selectedItem();
  if (!item) return false;
  ObjectReference<VenueHistoryItem> keep(item);
  ObjectReference<IAlert> alert = createGuiObject<IAlert>(kAlertClassId);
  if (!alert) return false;
  String question(u"Delete the venue \"");
  question.append(value(*item, "name")).appendChars(u"\"? Its file is removed from the disk.");
  alert->setQuestion(question.data(), AlertKind::kInformation);
  // The manager is tested again because it can go while the alert is up.
  if (alert->run() != 0 || !manager_) return false;  // only Yes deletes
  const bool wasOpen = item->getUrl().isEqualUrl(manager_->venueUrl(*manager_->getActiveVenue()), false);
  // The name is copied now, because the message below needs it after the venue is deleted.
  const String name = value(*item, "name");
  manager_->deleteVenue(item);
  // An empty URL hands the selection back to the open venue, see getSelectedRow.
  selected_ = Url();
  listChanged();
  if (wasOpen && manager_) {
    // The venue page now shows another venue: the person is told which.
    String told(u"The venue \"");
    told.append(name)
        .appendChars(u"\" was deleted. The venue open now is \"")
        .append(manager_->getActiveVenue()->getVenueName())
        .appendChars(u"\".");
    if (ObjectReference<IAlert> note = createGuiObject<IAlert>(kAlertClassId)) {
      note->setMessage(told.data(), AlertKind::kInformation);
      (void)note->run();
    }
  }
  return true;
}

bool VenuePanelView::onWheel(GuiEvent& event) {
  // When the rows fit, the event is left to others. Otherwise a turn is taken even at either end
  // of the list, where firstRow_ stays as it is.
  if (event.eventClass != EventClass::kWheel || lastFirstRow() == 0) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  if (wheel.direction == WheelEvent::kDown)
    firstRow_ = std::min(firstRow_ + 1, lastFirstRow());
  else if (wheel.direction == WheelEvent::kUp)
    firstRow_ = std::max(firstRow_ - 1, 0);
  else
    return false;
  updateEntries();
  invalidate();
  return true;
}

void VenuePanelView::notify(ISubject* subject, IMessage& message) {
  if (venue_ && subject == venue_->asSubject()) {
    if (message.getID() == Signals::kDestroyed) {
      venue_->removeObserver(asObserver());
      venue_ = nullptr;
    }
    invalidate();  // the open venue's counts
    return;
  }
  if (manager_ && subject == manager_->asSubject()) {
    if (message.getID() == "destroyed") {
      manager_->removeObserver(asObserver());
      // Without a manager model() is null and the list counts no rows, so a redraw is enough to
      // empty the strip.
      manager_ = nullptr;
      invalidate();
      return;
    }
    listChanged();
    return;
  }
  UserControl::notify(subject, message);
}
