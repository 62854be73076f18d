/*
 * Keeps a reference-counted tree of rectangles and carries input from the window system to the
 * view object each view hosts. Mouse, touch and drag calls first ask that object for a handler,
 * which then gets the following calls until it ends; presses, moves and releases without a handler
 * go through sendEvent instead. Attaching and scale changes run down the tree, context menu
 * requests run up it. Changes of size, children or content gather in a damage rectangle that a
 * display takes later. Calls out may release views and handlers, so references are held around
 * many of them.
 */
#include "platform/gui/views/nativeview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/gui/itheme.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/istring.h"

namespace {

// The cast picks the INativeView base: the class reaches IUnknown through two bases, so a direct
// conversion would be ambiguous.
IUnknown* makeNativeView() { return static_cast<INativeView*>(new (std::nothrow) NativeView); }

// An owned copy of v.
VariantValue copyOf(const VariantValue& v) {
  // This copies the pointer only. A string or object then gets its own reference and the owned
  // bit, so that VariantValueClear on the copy gives back exactly that reference.
  VariantValue c = v;
  if (c.kind() == VariantValue::kString && c.text) {
    c.text->retain();
    c.type |= VariantValue::kOwned;
  } else if (c.kind() == VariantValue::kObject && c.object) {
    c.object->retain();
    c.type |= VariantValue::kOwned;
  } else {
    // A plain number or a null pointer has nothing to release, so an owned bit taken over from v
    // must not stay.
    c.type &= static_cast<uint16_t>(~VariantValue::kOwned);
  }
  return c;
}

std::string utf8Of(const VariantValue& v) {
  if (v.kind() != VariantValue::kString || !v.text) return {};
  // Room for four bytes per character unit and a terminator: a text of length 8 gets 33 bytes, and
  // the string is then cut to the count toCString returns.
  int32_t n = v.text->length() * 4 + 1;
  std::string s(static_cast<size_t>(n), '\0');
  int32_t written = v.text->toCString(TextEncoding::UTF8, s.data(), n);
  s.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return s;
}

}  // namespace

namespace {

// A handler's call may end the tracking (the view leaving its window) or
// drop the view's last other holder: both stay alive until it returns.
class Held {
 public:
  Held(INativeView* view, IUnknown* handler) : view_(view), handler_(handler) {
    view_->retain();
    handler_->retain();
  }
  // The view goes last, as its release may delete it. Code that runs after a Held has gone must
  // not touch the view's members.
  ~Held() {
    handler_->release();
    view_->release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  INativeView* view_;
  IUnknown* handler_;
};

// A local static is built at its first use, so the default can be set while other static objects
// are still being initialized.
Rect& defaultSize() {
  static Rect size;
  return size;
}

}  // namespace

void NativeView::setDefaultSize(const Rect& size) { defaultSize() = size; }

// The new style comes with one reference, which the destructor gives back. A later setDefaultSize
// does not change views that already exist.
NativeView::NativeView() : size_(defaultSize()), style_(new ViewStyle) {}

NativeView::~NativeView() {
  endMouseTracking();
  releaseAndClear(touchHandler_);
  releaseAndClear(dragHandler_);
  // Children outlive their parent only when held elsewhere: they leave the
  // window first.
  std::vector<NativeView*> children = std::move(children_);
  // The list was moved out first, so a child's removal handler that looks at this view finds no
  // children. The parent link is cut only after that event.
  for (NativeView* child : children) {
    if (child->attached_) child->setAttached(false);
    child->parent_ = nullptr;
    child->release();
  }
  // The view object dies with its native view.
  releaseAndClear(control_);
  // The style borrows its theme from the property map, so it must forget the theme before the
  // properties are cleared below.
  style_->setTheme(nullptr, {});
  style_->release();
  for (auto& [id, value] : properties_) VariantValueClear(value);
}

void NativeView::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeNativeView); }

NativeView* NativeView::from(INativeView* view) {
  void* out = nullptr;
  // Asking for the private class id works as a checked downcast: a view of another kind does not
  // answer it and gives null.
  if (!view || view->queryInterface(kClassUid, &out) != kResultOk) return nullptr;
  auto* v = static_cast<NativeView*>(out);
  v->release();  // lent: the caller's reference keeps it alive
  return v;
}

tresult NativeView::queryInterface(const UID& iid, void** out) {
  if (provideInterface<INativeView>(this, iid, out, IUnknown::iid) ||
      provideInterface<IUserControlHost>(this, iid, out))
    return kResultOk;
  if (iid != kClassUid) return noInterface(out);
  // The pointer is stored as a NativeView*, the very type from() casts back to. A void* carries no
  // base offset, so the two must match.
  retain();
  *out = this;
  return kResultOk;
}

int32_t NativeView::release() {
  // The count is kept in a local because the member is gone after the delete.
  int32_t n = --count_;
  if (n == 0) delete this;
  return n;
}

void NativeView::setSize(const Rect& requested) {
  // Within the limits, keeping the left and top edges.
  auto limit = [](int64_t extent, int32_t minimum, int32_t maximum) {
    // The minimum wins over a smaller maximum. With minimum 100 and maximum 50, an extent of 30 or
    // 300 becomes 100.
    return std::max<int64_t>(minimum, std::min<int64_t>(extent, std::max(minimum, maximum)));
  };
  Rect size = requested;
  // Without limits the rectangle is taken as it is, even one whose right lies left of its left.
  const bool limited = minSize_ != Point{} || maxSize_ != Point{kNoLimit, kNoLimit};
  if (limited) {
    // The sum is made in 64 bits and capped, so a left edge near INT32_MAX cannot overflow. With
    // left 10, right 40 and minimum width 100, right becomes 110.
    size.right = static_cast<int32_t>(std::min<int64_t>(
        INT32_MAX, size.left + limit(static_cast<int64_t>(size.right) - size.left, minSize_.x, maxSize_.x)));
    size.bottom = static_cast<int32_t>(std::min<int64_t>(
        INT32_MAX, size.top + limit(static_cast<int64_t>(size.bottom) - size.top, minSize_.y, maxSize_.y)));
  }
  // Only a change of width or height counts as resized; a plain move damages the parent but sends
  // no event.
  bool resized = static_cast<int64_t>(size.right) - size.left != static_cast<int64_t>(size_.right) - size_.left ||
                 static_cast<int64_t>(size.bottom) - size.top != static_cast<int64_t>(size_.bottom) - size_.top;
  // The parent shows something else where the view was, and the view
  // where it is now.
  if (parent_ && size != size_) {
    parent_->damage(size_);
    parent_->damage(size);
  }
  // Stored before the event goes out, so a view object that calls getSize while handling it reads
  // the new rectangle.
  size_ = size;
  if (!resized) return;
  ViewEvent e(EventClass::kView, ViewEvent::kSized);
  e.data[0] = static_cast<int32_t>(static_cast<int64_t>(size.right) - size.left);
  e.data[1] = static_cast<int32_t>(static_cast<int64_t>(size.bottom) - size.top);
  sendEvent(e);
}

// A negative minimum becomes 0, while the maximum is stored as given and weighed against the
// minimum in setSize. Passing size_ by reference works because setSize copies it before writing.
void NativeView::setSizeLimits(const Point& minimum, const Point& maximum) {
  minSize_ = Point{std::max(0, minimum.x), std::max(0, minimum.y)};
  maxSize_ = maximum;
  setSize(size_);
}

bool NativeView::setProperty(int32_t id, const VariantValue& value) {
  auto old = properties_.find(id);
  // The old entry leaves the map before its value is cleared, since the clearing may release the
  // last reference and run other code. An empty value thus just removes the property.
  if (old != properties_.end()) {
    VariantValue gone = old->second;
    properties_.erase(old);
    VariantValueClear(gone);
  }
  if (value.kind() != VariantValue::kEmpty) properties_[id] = copyOf(value);
  // Theme and style name may be set in either order, so a change of one reads both again. An
  // object that is no ITheme gives the style a null theme.
  if (id == kTheme || id == kStyleName) {
    VariantValue theme, name;
    getProperty(kTheme, theme);
    getProperty(kStyleName, name);
    ITheme* t = queryInterfaceOf<ITheme>(theme.kind() == VariantValue::kObject ? theme.object : nullptr);
    std::string styleName = utf8Of(name);
    // The property keeps the theme alive; the style borrows it.
    style_->setTheme(t, styleName.empty() ? "Standard" : styleName);
    if (t) t->release();
    VariantValueClear(theme);
    VariantValueClear(name);
  }
  return true;
}

bool NativeView::getProperty(int32_t id, VariantValue& out) const {
  // Clears what out held, so out must be a valid value on entry. On success it owns its own
  // reference, which the caller has to clear.
  VariantValueClear(out);
  auto v = properties_.find(id);
  if (v == properties_.end()) return false;
  out = copyOf(v->second);
  return true;
}

void NativeView::damage(const Rect& rect) {
  if (rect.isEmpty()) return;
  // An empty rectangle must not enter the union, or its zero corner would stretch the result.
  // Otherwise one bounding box is kept: (0,0,10,10) and (20,20,30,30) give (0,0,30,30).
  if (damage_.isEmpty()) {
    damage_ = rect;
    return;
  }
  damage_.left = std::min(damage_.left, rect.left);
  damage_.top = std::min(damage_.top, rect.top);
  damage_.right = std::max(damage_.right, rect.right);
  damage_.bottom = std::max(damage_.bottom, rect.bottom);
}

void NativeView::invalidate(const Rect& rect) {
  // Counts the call even when rect is empty. The area then goes into two separate unions, because
  // validate clears one and takeDamage the other.
  ++invalidations_;
  if (rect.isEmpty()) return;
  damage(rect);
  if (invalid_.isEmpty()) {
    invalid_ = rect;
  } else {
    invalid_.left = std::min(invalid_.left, rect.left);
    invalid_.top = std::min(invalid_.top, rect.top);
    invalid_.right = std::max(invalid_.right, rect.right);
    invalid_.bottom = std::max(invalid_.bottom, rect.bottom);
  }
}

void NativeView::redraw(const Rect& rect) {
  // Nothing is on a screen here: a redraw counts, and a display paints its
  // area in its next frame; ViewRenderer draws views on request.
  ++redraws_;
  damage(rect);
  // Forgets the whole invalidated area, not just rect; the damage stays for the display.
  validate();
}

bool NativeView::handleBaseEvent(GuiEvent& event) {
  // The library's own handling: views are transparent and take no input by
  // themselves; view events are accepted.
  return event.eventClass == EventClass::kView;
}

INativeView* NativeView::getChild(int32_t index) const {
  // An index out of range gives null. The child is lent, without an added reference.
  if (index < 0 || index >= countChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void NativeView::windowToView(Point& p) const {
  // Stops at the nearest window, whose own left and top do not count. For a view at (5,5) in a
  // parent at (10,20) in a window, window point (30,40) becomes (15,15). In a tree without a
  // window the root's offset counts too.
  for (const NativeView* v = this; v && !v->window_; v = v->parent_) {
    p.x -= v->size_.left;
    p.y -= v->size_.top;
  }
}

void NativeView::viewToWindow(Point& p) const {
  for (const NativeView* v = this; v && !v->window_; v = v->parent_) {
    p.x += v->size_.left;
    p.y += v->size_.top;
  }
}

float NativeView::getContentScale() const {
  const NativeView* v = this;
  while (v->parent_ && !v->window_) v = v->parent_;
  // Only a window's scale is used; a tree without one answers 1.
  return v->window_ ? v->contentScale_ : 1.f;
}

void NativeView::setUserControl(IUserControl* control) {
  // The new control is retained before the old one is released, so setting the same control again
  // cannot destroy it.
  if (control) control->retain();
  IUserControl* old = std::exchange(control_, control);
  if (old) old->release();
}

void NativeView::addView(NativeView* child) {
  if (!child || child == this) return;
  // Retained before it leaves its old parent, whose reference may be the last. Adding a present
  // child again moves it to the end of the list.
  child->retain();
  if (child->parent_) child->parent_->removeView(child);
  child->parent_ = this;
  children_.push_back(child);
  damage(child->size_);
  // The parent link is already set here, so the attached event can find the way up to the window.
  if (attached_) child->setAttached(true);
}

bool NativeView::removeView(NativeView* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  // The list's reference now belongs to this call and keeps the child alive until the release
  // below. During the removed event getParentView still answers this view.
  children_.erase(it);
  damage(child->size_);
  if (child->attached_) child->setAttached(false);
  child->parent_ = nullptr;
  child->release();
  return true;
}

void NativeView::makeWindow(float contentScale) {
  window_ = true;
  // A scale that is not finite or not above zero counts as 1 here, whereas setContentScale ignores
  // it.
  contentScale_ = std::isfinite(contentScale) && contentScale > 0 ? contentScale : 1.f;
  if (!attached_) setAttached(true);
}

void NativeView::cancelTracking() {
  // A handler may hold this view: ending the tracking lets both go.
  cancelMouseTracking();
  // The member is emptied before the handler is called, so a call back into this view finds no
  // touch handler and cannot end it twice. The made-up cancel event names touch 0 and carries no
  // touches.
  if (ITouchHandler* handler = std::exchange(touchHandler_, nullptr)) {
    handler->end(TouchEvent(TouchEvent::kCancel, 0, nullptr, 0), true);
    handler->release();
  }
  if (IDragHandler* handler = std::exchange(dragHandler_, nullptr)) {
    handler->dragLeave(DragEvent(DragEvent::kLeave, nullptr, Point{}));
    handler->release();
  }
}

void NativeView::setAttached(bool attached) {
  // Handlers end while the view still counts as attached. The view's own event comes next, and its
  // children follow.
  if (!attached) cancelTracking();
  attached_ = attached;
  ViewEvent e(EventClass::kView, attached ? ViewEvent::kAttached : ViewEvent::kRemoved);
  sendEvent(e);
  for (NativeView* child : children_) child->setAttached(attached);
}

void NativeView::setContentScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) return;
  contentScale_ = scale;
  sendScale(scale);
}

void NativeView::sendScale(float scale) {
  ViewEvent e(EventClass::kDisplay, 0);
  // Copies the float's bits rather than its rounded value: 1.5 arrives as 0x3FC00000, and the
  // receiver must copy it back the same way.
  std::memcpy(&e.data[0], &scale, sizeof scale);
  sendEvent(e);
  for (NativeView* child : children_) child->sendScale(scale);
}

bool NativeView::sendEvent(GuiEvent& event) {
  if (!control_) return false;
  // The view object may drop its last other holder while it handles the
  // event: keep this view (and so the view object) alive for the call.
  retain();
  bool handled = control_->handleEvent(event);
  // May delete this view, so the answer waits in a local and no member is read afterwards.
  release();
  return handled;
}

bool NativeView::contextMenu(ContextMenuEvent& event) {
  // One copy travels the whole way, so what a view writes into it reaches the next view, while the
  // caller's event stays as it was.
  ContextMenuEvent e = event;
  NativeView* at = this;
  at->retain();
  bool handled = false;
  while (at && !(handled = at->sendEvent(e))) {
    // The view may have left the tree while it looked at the request: the
    // walk follows the parent it has now.
    NativeView* parent = at->window_ ? nullptr : at->parent_;
    if (parent) {
      // The point moves into the parent's coordinates: (5,5) in a view at (10,20) becomes (15,25).
      // The parent is retained before the current view is let go.
      e.where.x += at->size_.left;
      e.where.y += at->size_.top;
      parent->retain();
    }
    at->release();
    at = parent;
  }
  // Still set only when a view answered true; otherwise the loop has released the last one.
  if (at) at->release();
  return handled;
}

bool NativeView::mouseDown(const MouseEvent& event) {
  cancelMouseTracking();
  // Kept as the base for the next move's flags and as the event a cancel reports.
  lastMouse_ = event;
  // The reference that createMouseHandler returns is taken over without another retain;
  // trackMouse, which is lent its handler, adds one.
  if (control_) mouseHandler_ = control_->createMouseHandler(event);
  if (mouseHandler_) {
    Held held(this, mouseHandler_);
    mouseHandler_->begin(event);
    return true;
  }
  // sendEvent takes an event that can be written to, so the view object gets a copy.
  MouseEvent e = event;
  return sendEvent(e);
}

bool NativeView::mouseMove(const MouseEvent& event) {
  if (!mouseHandler_) {
    MouseEvent e = event;
    return sendEvent(e);
  }
  int32_t flags = 0;
  if (event.where != lastMouse_.where) flags |= IMouseHandler::kPositionChanged;
  if (event.keys != lastMouse_.keys) flags |= IMouseHandler::kKeysChanged;
  // Stored before the handler runs, so a cancel during the move reports this position. The flags
  // had to be worked out first.
  lastMouse_ = event;
  IMouseHandler* handler = mouseHandler_;
  Held held(this, handler);
  // The move may have ended the tracking already (the view left its window).
  if (!handler->move(event, flags) && mouseHandler_ == handler) {
    // Runs only while the same handler is in charge; one replaced by trackMouse during the move
    // has already had its end.
    handler->end(event, false);
    endMouseTracking();
  }
  return true;
}

bool NativeView::mouseUp(const MouseEvent& event) {
  if (!mouseHandler_) {
    MouseEvent e = event;
    return sendEvent(e);
  }
  // Taken out before the call, so that a handler whose end starts another tracking with trackMouse
  // does not get ended again, and the new handler stays in charge.
  IMouseHandler* handler = std::exchange(mouseHandler_, nullptr);
  handler->end(event, false);
  handler->release();
  return true;
}

void NativeView::trackMouse(IMouseHandler* handler, const MouseEvent& event) {
  // Comes before the null test, so a null handler simply cancels the tracking under way.
  cancelMouseTracking();
  if (!handler) return;
  handler->retain();
  mouseHandler_ = handler;
  lastMouse_ = event;
  Held held(this, handler);
  handler->begin(event);
}

void NativeView::endMouseTracking() { releaseAndClear(mouseHandler_); }

void NativeView::cancelMouseTracking() {
  // A handler goes only after its end: a press that begins another tracking
  // ends this one as canceled.
  if (IMouseHandler* handler = std::exchange(mouseHandler_, nullptr)) {
    handler->end(lastMouse_, true);
    handler->release();
  }
}

bool NativeView::touchBegin(const TouchEvent& event) {
  releaseAndClear(touchHandler_);
  // As with the mouse, the view takes over the returned reference. Without a handler the touch is
  // refused, and later moves and ends answer false.
  if (control_) touchHandler_ = control_->createTouchHandler(event);
  if (!touchHandler_) return false;
  Held held(this, touchHandler_);
  touchHandler_->begin(event);
  return true;
}

bool NativeView::touchMove(const TouchEvent& event) {
  if (!touchHandler_) return false;
  Held held(this, touchHandler_);
  // The answer is only passed on; unlike in mouseMove, false does not end the tracking.
  return touchHandler_->move(event);
}

bool NativeView::touchEnd(const TouchEvent& event, bool canceled) {
  ITouchHandler* handler = std::exchange(touchHandler_, nullptr);
  if (!handler) return false;
  handler->end(event, canceled);
  handler->release();
  return true;
}

bool NativeView::gesture(const GestureEvent& event) {
  if (!touchHandler_) return false;
  Held held(this, touchHandler_);
  return touchHandler_->gesture(event);
}

bool NativeView::dragEnter(const DragEvent& event) {
  releaseAndClear(dragHandler_);
  if (control_) dragHandler_ = control_->createDragHandler(event);
  if (!dragHandler_) return false;
  Held held(this, dragHandler_);
  // A false answer leaves the handler in place, so later dragOver, dragLeave and drop calls still
  // reach it.
  return dragHandler_->dragEnter(event);
}

bool NativeView::dragOver(const DragEvent& event) {
  if (!dragHandler_) return false;
  Held held(this, dragHandler_);
  return dragHandler_->dragOver(event);
}

bool NativeView::dragLeave(const DragEvent& event) {
  // The member is emptied first, so a drag that enters during the call can set its own handler.
  IDragHandler* handler = std::exchange(dragHandler_, nullptr);
  if (!handler) return false;
  bool result = handler->dragLeave(event);
  handler->release();
  return result;
}

bool NativeView::drop(const DragEvent& event) {
  IDragHandler* handler = std::exchange(dragHandler_, nullptr);
  if (!handler) return false;
  bool result = handler->drop(event);
  // afterDrag follows a drop whatever its result, but does not follow a leave. The handler is
  // released only after both calls.
  handler->afterDrag();
  handler->release();
  return result;
}
