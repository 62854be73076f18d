/*
 * Each maker builds a control and passes it straight to handOverNativeView, so the caller holds
 * only the native view.
 */
#include "program/forms/roomitemforms.h"

#include "platform/gui/views/nativeview.h"
#include "rooms/dragdrop/speakerdragindicator.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/views/speakeritemview.h"

NativeView* RoomItemForms::makeSpeakerItem(IUnknown* controller) {
  // With nothrow a failed allocation arrives as null instead of throwing, so both wrapping calls
  // must accept null.
  return NativeView::from(UserControl::handOverNativeView(
      new (std::nothrow) SpeakerItemView(unknownCast<SpeakerPositionComponent>(controller))));
}

NativeView* RoomItemForms::makeDragMark(int32_t kind, IUnknown* controller) {
  return NativeView::from(UserControl::handOverNativeView(new (std::nothrow) SpeakerDragIndicator(kind, controller)));
}
