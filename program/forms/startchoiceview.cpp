/*
 * Turns the history of a VenueManager into a list of choices sorted by file time and opens the one
 * picked, or makes a new venue. readList writes history indexes into order_, and the choice
 * numbers, the highlight and the placing of the entry views follow from that vector. Mouse and
 * Return key both end in choose, which maps a choice number back to a history index and opens it
 * through the item model. A message from the manager leads back to readList, so the order is
 * renewed before the entry views are placed.
 */
#include "program/forms/startchoiceview.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/files/filelocation.h"
#include "program/forms/formstyle.h"
#include "program/forms/nameentry.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"

DEFINE_CLASS(StartChoiceView, UserControl, "StartChoiceView");

namespace {

constexpr uint32_t kRow = Color::make(0x33, 0x39, 0x42);

/// When url's file was last written; the oldest time when that is unknown.
std::filesystem::file_time_type writtenAt(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  std::string path;
  std::error_code ec;
  if (!location.toPosixPath(path)) return std::filesystem::file_time_type::min();
  // The error_code form reports a missing file through ec instead of throwing. The smallest time
  // then sorts that file behind the dated ones in readList.
  const auto time = std::filesystem::last_write_time(path, ec);
  return ec ? std::filesystem::file_time_type::min() : time;
}

}  // namespace

StartChoiceView::StartChoiceView() = default;

StartChoiceView::StartChoiceView(const Rect& bounds, VenueManager* manager) : UserControl(bounds), manager_(manager) {
  if (!manager_) manager_ = VenueManager::instance();
  if (manager_) manager_->addObserver(asObserver());
  readList();
}

// The copy has no manager and an empty order_: it observes nothing, and choose returns false for
// its one choice.
StartChoiceView::StartChoiceView(const StartChoiceView& other) : UserControl(other) {}

StartChoiceView::~StartChoiceView() {
  if (manager_) manager_->removeObserver(asObserver());
}

void StartChoiceView::readList() {
  std::vector<int32_t> order;
  std::vector<std::pair<std::filesystem::file_time_type, int32_t>> files;
  const auto model = HistoryEntryViews::modelOf(manager_ ? manager_->getHistory() : nullptr);
  for (int32_t i = 0, n = model ? model->getItemCount() : 0; i < n; ++i)
    if (VenueHistoryItem* item = HistoryEntryViews::itemAt(model.get(), i))
      files.emplace_back(writtenAt(item->getUrl()), i);
  // Stable, so files with equal times, the unknown ones among them, stay in history order. If
  // items 0, 1 and 2 were written at 10:00, 12:00 and 11:00, order_ becomes {1, 2, 0}.
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& file : files) order.push_back(file.second);
  // An unchanged order leaves highlighted_ alone, so a message that alters nothing here does not
  // move the highlight. order_ is stored first because countChoices counts it: with three venues
  // and only the newest unreadable the highlight becomes 1, with none readable it stays 3, "New
  // venue".
  if (order != order_) {
    order_ = std::move(order);
    // A file that cannot be read opens nothing: the newest one that can is
    // the likely choice.
    highlighted_ = countChoices() - 1;
    for (int32_t i = 0, n = static_cast<int32_t>(order_.size()); i < n; ++i)
      if (VenueHistoryItem* item = HistoryEntryViews::itemAt(model.get(), order_[static_cast<size_t>(i)]);
          item && item->isReadable()) {
        highlighted_ = i;
        break;
      }
  }
  updateEntries();
  invalidate();
}

void StartChoiceView::updateEntries() {
  const auto model = HistoryEntryViews::modelOf(manager_ ? manager_->getHistory() : nullptr);
  entries_.update(NativeView::from(getNativeView()), model.get(), order_);
  for (int32_t i = 0, n = entries_.count(); i < n; ++i) {
    // rowAt gives a history index, not a choice number, so the position in order_ has to be
    // searched. With order_ {2, 0, 1} the entry of history item 0 is choice 1 and starts at 48 +
    // 28 = 76.
    const auto at = std::find(order_.begin(), order_.end(), entries_.rowAt(i));
    entries_.place(i, at != order_.end() ? choiceRect(static_cast<int32_t>(at - order_.begin())) : Rect());
  }
}

void StartChoiceView::onSize(const Point& size) {
  UserControl::onSize(size);
  updateEntries();
  invalidate();
}

Rect StartChoiceView::choiceRect(int32_t index) const {
  const Rect client = getClientRect();
  const int32_t top = kTitleHeight + index * kRowHeight;
  return Rect{24, top, client.right - 24, top + kRowHeight - 4};
}

int32_t StartChoiceView::historyIndexOf(int32_t choice) const {
  // "New venue" has the number order_.size(), so it fails the range test and gives -1, as does a
  // number outside the list. choose checks the range first to tell the two apart.
  return choice >= 0 && choice < static_cast<int32_t>(order_.size()) ? order_[static_cast<size_t>(choice)] : -1;
}

bool StartChoiceView::choose(int32_t index) {
  if (!manager_ || index < 0 || index >= countChoices()) return false;
  highlighted_ = index;
  invalidate();
  const int32_t item = historyIndexOf(index);
  if (item < 0) return NameEntry::createVenue(*manager_);
  const auto model = HistoryEntryViews::modelOf(manager_->getHistory());
  // manager_ is tested again because opening can send messages, and notify clears the pointer when
  // the manager goes.
  return HistoryEntryViews::open(model.get(), item) && manager_ && manager_->isShowingVenue();
}

bool StartChoiceView::handleKey(int32_t code) {
  switch (code) {
    case KeyEvent::kUp:
      highlighted_ = std::max(highlighted_ - 1, 0);
      break;
    case KeyEvent::kDown:
      // Stops at "New venue" and does not wrap: with two venues, Down goes from 0 to 1 to 2 and
      // stays there.
      highlighted_ = std::min(highlighted_ + 1, countChoices() - 1);
      break;
    case KeyEvent::kReturn:
      (void)choose(highlighted_);
      // The key counts as taken even when choose opened nothing.
      return true;
    default:
      return false;
  }
  invalidate();
  return true;
}

void StartChoiceView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  // The entries are drawn after this call: the ones of a list read again
  // since are made here.
  updateEntries();
  const Rect client = getClientRect();
  g->fillRect(client, Brush(FormStyle::kBack));
  Font title;
  title.size = 14;
  title.style = Font::kBold;
  g->drawText(Rect{24, 0, client.right - 24, kTitleHeight}, "Open a venue", title, Brush(FormStyle::kText),
              kAlignLeft | kAlignVCenter);
  Font small;
  small.size = 11;
  // The choices' rows; a venue's entry view on its row draws what it holds.
  for (int32_t i = 0, n = countChoices(); i < n; ++i) {
    const Rect row = choiceRect(i);
    if (row.top >= client.bottom) break;
    g->fillRect(row, Brush(i == highlighted_ ? kHighlightColor : kRow));
    if (historyIndexOf(i) < 0)
      FormStyle::drawFitted(*g, Rect{row.left + 10, row.top, row.right - 10, row.bottom}, "New venue", small,
                            FormStyle::kText, kAlignLeft | kAlignVCenter);
  }
  // "New venue" is choice 0 then, so this line takes the empty place below it, from 76 to 100.
  if (order_.empty())
    g->drawText(choiceRect(1), "There are no recently closed venues available.", small, Brush(FormStyle::kText),
                kAlignLeft | kAlignVCenter);
}

bool StartChoiceView::onMouseDown(const MouseEvent& event) {
  for (int32_t i = 0, n = countChoices(); i < n; ++i)
    if (choiceRect(i).pointInside(event.where)) {
      (void)choose(i);
      return true;
    }
  return false;
}

bool StartChoiceView::onKeyDown(GuiEvent& event) {
  // The event class is checked before the cast, since other kinds of event are not KeyEvents.
  return event.eventClass == EventClass::kKey && handleKey(static_cast<const KeyEvent&>(event).getCode());
}

void StartChoiceView::notify(ISubject* subject, IMessage& message) {
  if (manager_ && subject == manager_->asSubject()) {
    if (message.getID() == Signals::kDestroyed) {
      // The pointer is cleared before readList runs, which then finds no history and leaves an
      // empty list instead of asking a manager that is going away.
      manager_->removeObserver(asObserver());
      manager_ = nullptr;
    }
    readList();
    return;
  }
  UserControl::notify(subject, message);
}
