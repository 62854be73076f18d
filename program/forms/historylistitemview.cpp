/*
 * Draws one venue history entry as a line of text and passes the wheel on to the parent view. The
 * constructor registers the view as an observer of its entry and the destructor unregisters it; in
 * between, a signal from the entry leads through notify to a redraw, which reads the description
 * afresh. Once the entry reports its destruction the reference is cleared, and draw and
 * getController then find null.
 */
#include "program/forms/historylistitemview.h"

#include <new>
#include <string>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/wheelevent.h"
#include "program/forms/formstyle.h"
#include "rooms/files/venuehistoryitem.h"

DEFINE_CLASS_ABSTRACT(HistoryListItemView, UserControl, "HistoryListItemView");

HistoryListItemView::HistoryListItemView(VenueHistoryItem* item, const Rect& bounds)
    : UserControl(bounds), item_(item) {
  if (item_) item_->addObserver(asObserver());
}

HistoryListItemView::~HistoryListItemView() {
  if (item_) item_->removeObserver(asObserver());
}

NativeView* HistoryListItemView::make(IUnknown* controller) {
  return NativeView::from(UserControl::handOverNativeView(
      new (std::nothrow) HistoryListItemView(unknownCast<VenueHistoryItem>(controller), Rect{0, 0, 240, 22})));
}

IUnknown* HistoryListItemView::getController() { return item_ ? item_->asUnknown() : nullptr; }

void HistoryListItemView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  VenueHistoryItem* item = item_.get();
  if (!g || !item) return;
  const Rect client = getClientRect();
  Font font;
  font.size = kFontSize;
  const std::string line(CString(item->describe(), TextEncoding::UTF8).str());
  FormStyle::drawFitted(*g, Rect{client.left + 8, client.top, client.right - 8, client.bottom}, line, font,
                        FormStyle::kText, kAlignLeft | kAlignVCenter);
}

bool HistoryListItemView::onWheel(GuiEvent& event) {
  NativeView* self = NativeView::from(getNativeView());
  NativeView* parent = self ? NativeView::from(self->getParentView()) : nullptr;
  if (!parent || event.eventClass != EventClass::kWheel) return false;
  // The display hands the wheel to the view under the pointer only: the
  // list this entry lies in is the one that scrolls.
  WheelEvent wheel = static_cast<const WheelEvent&>(event);
  Rect frame;
  self->getSize(frame);
  // The position is relative to this view, so its own offset is added for the parent: y 5 in an
  // entry whose top is 44 becomes 49. The event was copied first, which leaves the caller's
  // unchanged.
  wheel.where.x += frame.left;
  wheel.where.y += frame.top;
  ObjectReference<NativeView> keep(parent);
  return parent->sendEvent(wheel);
}

void HistoryListItemView::notify(ISubject* subject, IMessage& message) {
  if (item_ && subject == item_->asSubject()) {
    if (message.getID() == Signals::kDestroyed) {
      // Unregistering needs the pointer, so it comes before the clearing. The redraw that follows
      // then leaves the row without text.
      item_->removeObserver(asObserver());
      item_ = nullptr;
    }
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
