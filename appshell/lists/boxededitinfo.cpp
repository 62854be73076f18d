/*
 * Copies an edit request into an object whose parts are read by name; rectangle and mouse event
 * are boxed anew on each read.
 */
#include "appshell/lists/boxededitinfo.h"

#include "core/boxed/boxedmouseevent.h"
#include "core/boxed/boxedrect.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/views/inativeview.h"

DEFINE_CLASS(ItemModel::BoxedEditInfo, Object, "ItemModel::BoxedEditInfo");

ItemModel::BoxedEditInfo::BoxedEditInfo(const EditInfo& info, const GuiEvent* event)
    : view_(info.view), rect_(info.rect), extra_(info.extra) {
  if (event) {
    event_ = *event;
    // Assigning to event_ keeps just the GuiEvent part, so the full mouse event is copied
    // separately. The cast relies on eventClass.
    if (event->eventClass == EventClass::kMouse) mouse_ = static_cast<const MouseEvent&>(*event);
  }
}

bool ItemModel::BoxedEditInfo::getProperty(Variant& value, const CString& name) {
  if (name == "view") {
    value.setObject(view_.get());
    value.share();
    return true;
  }
  if (name == "rect") {
    auto box = makeObject<Boxed::Rect>(rect_);
    value.setObject(static_cast<IObject*>(box.get()));
    value.share();
    return true;
  }
  if (name == "editEvent") {
    // The name is known even without a mouse event, so the answer is true with an empty value.
    value.clear();
    if (mouse_) {
      auto box = makeObject<Boxed::MouseEvent>(*mouse_);
      value.setObject(static_cast<IObject*>(box.get()));
      value.share();
    }
    return true;
  }
  return Object::getProperty(value, name);
}
