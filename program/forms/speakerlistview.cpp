#include "program/forms/speakerlistview.h"

#include <algorithm>

#include "appshell/views/guiobject.h"
#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/idragoperation.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formstyle.h"
#include "remote/network/serverdescription.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/views/speakeritemview.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS(SpeakerListView, UserControl, "SpeakerListView");

namespace {

constexpr uint32_t kBack = SpeakerListView::kBackColor;
constexpr uint32_t kHead = FormStyle::kControl;
constexpr uint32_t kRow = SpeakerListView::kRowColor;
constexpr uint32_t kRowSelected = FormStyle::kSelected;
constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kDim = FormStyle::kDim;
constexpr uint32_t kButton = FormStyle::kButton;

}  // namespace

SpeakerListView::SpeakerListView() = default;

SpeakerListView::SpeakerListView(const Rect& bounds, SpeakerNetworkManager* manager)
    : UserControl(bounds), manager_(manager ? manager : SpeakerNetworkManager::instance()) {
  if (manager_) manager_->addObserver(asObserver());
  rebuild();
}

SpeakerListView::SpeakerListView(const SpeakerListView& other) : UserControl(other) {}

SpeakerListView::~SpeakerListView() {
  if (manager_) manager_->removeObserver(asObserver());
}

std::string SpeakerListView::titleFor(int32_t count) {
  return "Dovrin Control - " + std::to_string(count) + (count == 1 ? " speaker" : " speakers");
}

int32_t SpeakerListView::countRows() const { return manager_ ? manager_->countSpeakerItems() : 0; }

SpeakerNetworkItem* SpeakerListView::itemAt(int32_t row) const {
  return manager_ && row >= 0 && row < countRows() ? manager_->getSpeakerItem(row) : nullptr;
}

Rect SpeakerListView::buttonRect(int32_t row) const {
  const Rect client = getClientRect();
  const int32_t top = kHeadHeight + row * kRowHeight;
  return Rect{client.right - kButtonWidth - 10, top + 8, client.right - 10, top + kRowHeight - 8};
}

Rect SpeakerListView::meterRect(int32_t row) const {
  const Rect button = buttonRect(row);
  const int32_t top = kHeadHeight + row * kRowHeight;
  return Rect{button.left - 12 - kMeterWidth, top + 4, button.left - 12, top + kRowHeight - 4};
}

Rect SpeakerListView::marksRect(int32_t row) const {
  const Rect meter = meterRect(row);
  const int32_t top = kHeadHeight + row * kRowHeight;
  return Rect{meter.left - 8 - SpeakerStateMarks::kWidth, top, meter.left - 8, top + kRowHeight};
}

void SpeakerListView::invalidateRow(int32_t row) {
  const int32_t top = kHeadHeight + row * kRowHeight;
  if (nativeView) nativeView->invalidate(Rect{0, top, getClientRect().right, top + kRowHeight});
}

int32_t SpeakerListView::rowAt(Point p, bool& button) const {
  button = false;
  if (p.y < kHeadHeight) return -1;
  const int32_t row = (p.y - kHeadHeight) / kRowHeight;
  if (row >= countRows()) return -1;
  const Rect b = buttonRect(row);
  button = p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
  return row;
}

void SpeakerListView::dropMeters() {
  NativeView* self = NativeView::from(getNativeView());
  if (self)
    for (const Meter& meter : meters_) self->removeView(NativeView::from(meter.view));
  meters_.clear();
  marks_.clear();  // their speakers may be going too
}

void SpeakerListView::rebuild() {
  stale_ = false;
  NativeView* self = NativeView::from(getNativeView());
  if (!self) return;
  dropMeters();
  for (int32_t row = 0; row < countRows(); ++row) {
    SpeakerNetworkItem* item = itemAt(row);
    SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
    marks_.push_back(std::make_unique<SpeakerStateMarks>(asObserver()));
    marks_.back()->watch(speaker);
    const Rect bounds = meterRect(row);
    auto made = adoptReference(speaker ? speaker->createView(CString(SpeakerComponent::kMeterView), Variant(), bounds)
                                       : nullptr);
    const auto view = queryReference<INativeView>(made.get());
    if (NativeView* child = NativeView::from(view.get())) {
      child->setSize(bounds);
      self->addView(child);  // the parent holds it
      meters_.push_back(Meter{row, child});
    }
  }
  const std::string title = titleFor(countRows());
  String text(title.c_str(), TextEncoding::UTF8);
  VariantValue v;
  v.type = VariantValue::kString;
  v.text = text.getText();
  self->setProperty(INativeView::kTitle, v);
  invalidate();
  // A window around the list (the main window) takes the list's title when
  // it draws: it has to draw again for the new count.
  if (NativeView* parent = NativeView::from(self->getParentView())) {
    Rect area;
    self->getSize(area);  // in the parent's coordinates
    parent->invalidate(area);
  }
}

void SpeakerListView::onSize(const Point& size) {
  UserControl::onSize(size);
  // The meters stay beside the buttons, which keep to the right edge.
  for (const Meter& meter : meters_)
    if (NativeView* child = NativeView::from(meter.view)) child->setSize(meterRect(meter.row));
  invalidate();
}

void SpeakerListView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  // The children are drawn after this call: they may change here.
  if (stale_) rebuild();
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  Font head;
  head.size = 14;
  head.style = Font::kBold;
  Font text;
  text.size = 12;
  Font small;
  small.size = 10;
  g->fillRect(Rect{0, 0, client.right, kHeadHeight}, Brush(kHead));
  const int32_t count = countRows();
  const std::string headText =
      count == 0 ? "Looking for speakers on the network..." : "Speakers on the network: " + std::to_string(count);
  g->drawText(Rect{12, 0, client.right - 12, kHeadHeight}, headText, head, Brush(kText), kAlignLeft | kAlignVCenter);
  for (int32_t row = 0; row < count; ++row) {
    SpeakerNetworkItem* item = itemAt(row);
    if (!item) continue;
    const int32_t top = kHeadHeight + row * kRowHeight;
    const Rect rowRect{0, top, client.right, top + kRowHeight - 1};
    g->fillRect(rowRect, Brush(item->isSelected() ? kRowSelected : kRow));
    ServerDescription* d = item->getDescription();
    const std::string model = d ? toUtf8(d->getName()) : std::string();
    const std::string serial = toUtf8(item->getSpeakerId());
    const std::string host = toUtf8(item->getHostnameText());
    // Model, serial and host share what the marks leave: 40, 35, 25 in 100.
    const Rect marks = marksRect(row);
    const int32_t textWidth = std::max(0, marks.left - 6 - 12);
    const int32_t serialLeft = 12 + textWidth * 40 / 100, hostLeft = serialLeft + textWidth * 35 / 100;
    FormStyle::drawFitted(*g, Rect{12, top, serialLeft - 6, top + kRowHeight}, model, text, kText,
                          kAlignLeft | kAlignVCenter);
    FormStyle::drawFitted(*g, Rect{serialLeft, top, hostLeft - 6, top + kRowHeight}, serial, text, kDim,
                          kAlignLeft | kAlignVCenter);
    FormStyle::drawFitted(*g, Rect{hostLeft, top, marks.left - 6, top + kRowHeight}, host, small, kDim,
                          kAlignLeft | kAlignVCenter);
    if (row < static_cast<int32_t>(marks_.size())) SpeakerStateMarks::draw(*g, marks, marks_[row]->getState());
    const Rect b = buttonRect(row);
    g->fillRect(b, Brush(kButton));
    g->drawText(b, "Inspect", small, Brush(kText), kAlignHCenter | kAlignVCenter);
  }
}

bool SpeakerListView::onMouseDown(const MouseEvent& event) {
  if (event.keys & MouseEvent::kSecondaryButton) return false;
  bool button = false;
  const int32_t row = rowAt(event.where, button);
  SpeakerNetworkItem* item = itemAt(row);
  if (!item) return false;
  if (!button && DragOperation::detectDrag(getNativeView(), event)) {
    dragSpeaker(item);
    return true;
  }
  if (button) {
    SpeakerInspector::instance()->setFocusItem(item);
    // A fresh inspector for this speaker: the window shows the one asked for.
    FormWindows::instance().closeWindow(SpeakerInspector::kForm);
    FormWindows::instance().openWindow(SpeakerInspector::kForm);
  } else {
    item->setSelected(!item->isSelected(), true);
  }
  invalidate();
  return true;
}

bool SpeakerListView::onContextMenu(GuiEvent& event) {
  const auto& request = static_cast<const ContextMenuEvent&>(event);
  bool button = false;
  SpeakerNetworkItem* item = itemAt(rowAt(request.where, button));
  return item && item->appendContextMenu(request.menu) == kResultOk;
}

void SpeakerListView::dragSpeaker(SpeakerNetworkItem* item) {
  auto operation = createGuiObject<IDragOperation>(IDragOperation::kClassId);
  if (!operation) return;
  // The speaker may leave the network during the drag: the drag holds it.
  ObjectReference<SpeakerNetworkItem> held(item);
  operation->setSource(getNativeView());
  operation->addItem(held->asUnknown());
  // The speaker's card follows the pointer, as it will lie in the room;
  // an icon of the item's own goes first.
  ObjectReference<IImage> icon(held->getIcon());
  if (!icon) icon = adoptReference(static_cast<IImage*>(SpeakerItemView::createDragImage(held.get())));
  operation->setIcon(icon.get());
  (void)operation->run();  // a room that takes the speaker places it
  invalidate();
}

void SpeakerListView::notify(ISubject* subject, IMessage& message) {
  if (manager_ && subject == manager_->asSubject()) {
    const CString& id = message.getID();
    if (id == "itemRemoved") {
      // The item is still listed now and goes right after: the meters
      // showing its speaker's models go at once, the rows at the next draw.
      dropMeters();
      stale_ = true;
      invalidate();
    } else if (id == "destroyed") {
      manager_ = nullptr;
      rebuild();
    } else if (id == "itemAdded") {
      rebuild();
    } else if (id == "propertyChanged" && stale_) {
      // The manager's word after an item went: the rows are built for the
      // list as it is now, outside a draw, so the window's title follows too.
      rebuild();
    } else if (id == "itemChanged" || id == "propertyChanged") {
      invalidate();
    } else if (id == "selectionChanged") {
      // Selected here or anywhere else (a card on the room canvas, the
      // user leaving the windows): only that speaker's row shows it.
      auto* item = message.getArgCount() > 0 ? unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject()) : nullptr;
      for (int32_t row = 0; row < countRows(); ++row)
        if (itemAt(row) == item) invalidateRow(row);
    }
    return;
  }
  if (message.getID() == "changed") {
    // A speaker's state parameter: only the marks show it.
    for (int32_t row = 0; row < countRows(); ++row)
      if (nativeView) nativeView->invalidate(marksRect(row));
    return;
  }
  UserControl::notify(subject, message);
}
