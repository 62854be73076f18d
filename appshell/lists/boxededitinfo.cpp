#include "appshell/lists/boxededitinfo.h"

#include "core/boxed/boxedmouseevent.h"
#include "core/boxed/boxedrect.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/views/inativeview.h"

DEFINE_CLASS(ItemModel::BoxedEditInfo, Object, "ItemModel::BoxedEditInfo", nullptr);

ItemModel::BoxedEditInfo::BoxedEditInfo(const EditInfo& info, const GuiEvent* event)
    : view_(info.view), rect_(info.rect), extra_(info.extra) {
  if (view_) view_->retain();
  if (event) {
    event_ = *event;
    if (event->eventClass == GuiEvent::kMouseEvent) mouse_ = static_cast<const MouseEvent&>(*event);
  }
}

ItemModel::BoxedEditInfo::BoxedEditInfo(const BoxedEditInfo& other)
    : Object(other),
      view_(other.view_),
      rect_(other.rect_),
      event_(other.event_),
      mouse_(other.mouse_),
      extra_(other.extra_) {
  if (view_) view_->retain();
}

ItemModel::BoxedEditInfo::~BoxedEditInfo() { releaseAndClear(view_); }

bool ItemModel::BoxedEditInfo::getProperty(Variant& value, const CString& name) {
  if (name == "view") {
    value.setObject(view_);
    value.share();
    return true;
  }
  if (name == "rect") {
    auto* box = new Boxed::Rect(rect_);
    value.setObject(static_cast<IObject*>(box));
    value.share();
    box->release();
    return true;
  }
  if (name == "editEvent") {
    value.clear();
    if (mouse_) {
      auto* box = new Boxed::MouseEvent(*mouse_);
      value.setObject(static_cast<IObject*>(box));
      value.share();
      box->release();
    }
    return true;
  }
  return Object::getProperty(value, name);
}
