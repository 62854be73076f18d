#pragma once
// A copy of an edit request for scripts: the item view's native view, the
// cell rectangle, the event that started the edit and the view's extra word.
// Properties "view", "rect" and "editEvent" (a Boxed::MouseEvent for a mouse
// event, else nothing).

#include <optional>

#include "appshell/lists/itemmodel.h"
#include "core/object/objectreference.h"
#include "platform/gui/views/inativeview.h"
#include "platform/guivalues/mouseevent.h"

class ItemModel::BoxedEditInfo : public Object {
  DECLARE_CLASS(ItemModel::BoxedEditInfo, Object)

 public:
  BoxedEditInfo() = default;
  /// Copies info and event (null: none); the view is held.
  BoxedEditInfo(const EditInfo& info, const GuiEvent* event);
  BoxedEditInfo(const BoxedEditInfo& other) = default;

  INativeView* getView() const { return view_.get(); }
  const Rect& getRect() const { return rect_; }
  /// The event's class and type (0, 0 without one).
  const GuiEvent& getEvent() const { return event_; }
  /// The mouse event, when the edit started with one.
  const std::optional<MouseEvent>& getMouseEvent() const { return mouse_; }
  int32_t getExtra() const { return extra_; }

  bool getProperty(Variant& value, const CString& name) override;

 private:
  ObjectReference<INativeView> view_;
  Rect rect_;
  GuiEvent event_;
  std::optional<MouseEvent> mouse_;
  int32_t extra_ = 0;
};
