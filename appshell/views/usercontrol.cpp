/*
 * Joins a custom-drawn control to a native view and offers helpers that work through that view.
 * makeNativeView creates the view, installs the control in it and gives up the control's creation
 * reference, so the view then keeps the control alive. createByName takes the same path for a
 * class chosen by name. Without a native view the control stays with its creator, and the helpers
 * do nothing or answer an empty value.
 */
#include "appshell/views/usercontrol.h"

#include "appshell/mouse/touchhandler.h"
#include "appshell/views/guiobject.h"
#include "core/object/classregistry.h"
#include "params/components/component.h"
#include "platform/gui/graphics/igraphicshelper.h"

DEFINE_CLASS(UserControl, Object, "UserControl");

namespace {

void setObjectProperty(INativeView* view, int32_t id, IUnknown* object) {
  VariantValue v;
  v.type = VariantValue::kObject;
  v.object = object;
  view->setProperty(id, v);
}

}  // namespace

UserControl::UserControl() = default;

UserControl::UserControl(const UserControl& other) : Object(other), AbstractUserControl(other) {}

// While this constructor runs, virtual calls stop at this class, so events sent during the setup
// do not reach a derived view's overrides.
UserControl::UserControl(const Rect& size, StyleFlags style, const String& title) {
  // Without a native view the creator keeps the control's reference.
  (void)makeNativeView(size, style, title);
}

bool UserControl::makeNativeView(const Rect& size, StyleFlags style, const String& title) {
  ObjectReference<INativeView> made = createGuiObject<INativeView>(INativeView::kClassId);
  auto host = queryReference<IUserControlHost>(made.get());
  // Nothing has changed yet at this point: on failure nativeView stays null and the creation
  // reference stays with the creator.
  if (!host) return false;
  host->setUserControl(static_cast<IUserControl*>(this));
  // The native view holds the control now, and the creator the native view:
  // the control's creation reference goes.
  INativeView* view = nativeView = made.detach();
  // Must follow setUserControl: released earlier, the control could lose its last reference and be
  // destroyed here.
  Object::release();
  if (IUnknown* theme = Component::getApplicationTheme()) setObjectProperty(view, INativeView::kTheme, theme);
  // Widened first, because right - left can exceed 32 bits: from -2000000000 to 2000000000 is
  // 4000000000.
  int64_t w = static_cast<int64_t>(size.right) - size.left;
  int64_t h = static_cast<int64_t>(size.bottom) - size.top;
  // With one positive extent only that side changes: a width of 120 on a view at left 10 sets
  // right to 130 and keeps the height. With none, the view keeps its size.
  if (w > 0 && h > 0) {
    view->setSize(size);
  } else if (w > 0) {
    Rect r;
    view->getSize(r);
    r.right = static_cast<int32_t>(r.left + w);
    view->setSize(r);
  } else if (h > 0) {
    Rect r;
    view->getSize(r);
    r.bottom = static_cast<int32_t>(r.top + h);
    view->setSize(r);
  }
  if (!style.isEmpty()) setStyle(style);
  if (!title.isEmpty()) {
    VariantValue v;
    v.type = VariantValue::kString;
    v.text = title.getText();
    view->setProperty(INativeView::kTitle, v);
  }
  return true;
}

INativeView* UserControl::createByName(const char* className, const Rect& size) {
  const ClassInfo* info = className ? ClassRegistry::instance().findClass(className) : nullptr;
  // This check is what makes the static_cast below valid.
  if (!info || !info->isSubclassOf(&UserControl::kClassInfo)) return nullptr;
  ObjectReference<Object> made = info->createObject();
  if (!made) return nullptr;
  auto* control = static_cast<UserControl*>(made.get());
  if (control->nativeView || !control->makeNativeView(size, {}, String())) return nullptr;
  (void)made.detach();  // the native view took over that reference
  control->nativeViewMade();
  return control->nativeView;
}

UserControl::~UserControl() = default;

tresult UserControl::queryInterface(const UID& iid, void** out) {
  return provideInterface<IUserControl>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

Rect UserControl::getClientRect() const {
  if (!nativeView) return Rect{};
  Rect size;
  nativeView->getSize(size);
  // Moved to the origin: a view from (10, 20) to (110, 70) gives 0, 0, 100, 50.
  return Rect{0, 0, size.getWidth(), size.getHeight()};
}

void UserControl::invalidate() {
  if (nativeView) nativeView->invalidate(getClientRect());
}

void UserControl::updateClient() {
  if (nativeView) nativeView->redraw(getClientRect());
}

void UserControl::setStyle(StyleFlags style) {
  if (!nativeView) return;
  VariantValue v;
  v.type = VariantValue::kInt;
  v.intValue = static_cast<int64_t>(style.toInt64());
  nativeView->setProperty(INativeView::kStyle, v);
}

ITheme* UserControl::getTheme() const {
  if (!nativeView) return nullptr;
  VariantValue v;
  if (!nativeView->getProperty(INativeView::kTheme, v)) return nullptr;
  // The query comes before the clear because it reads the object out of v.
  auto theme = queryReference<ITheme>(v.kind() == VariantValue::kObject ? v.object : nullptr);
  VariantValueClear(v);
  // Lent: the native view's property keeps the theme.
  return theme.get();
}

INativeView* UserControl::getFirstChildView() const {
  return nativeView && nativeView->countChildren() > 0 ? nativeView->getChild(0) : nullptr;
}

IVisualStyle* UserControl::getVisualStyle() const { return nativeView ? nativeView->getVisualStyle() : nullptr; }

// After a null answer the caller must not use control again, as its reference is gone.
INativeView* UserControl::handOverNativeView(UserControl* control) {
  if (!control) return nullptr;
  INativeView* view = control->getNativeView();
  if (!view) control->release();  // without a native view the creator holds the control
  return view;                    // the native view holds the control
}

const Font& UserControl::getDefaultFont() {
  // Asked for once, on the first call; later changes of the default font are not seen.
  static const Font font = GetGraphicsHelper()->getDefaultFont();
  return font;
}

void UserControl::colorToString(uint32_t color, String& out) {
  char buffer[256];
  GetGraphicsHelper()->colorToString(color, buffer, 255, 1);
  out = String(buffer, TextEncoding::ASCII);
}

// Serves touches through the control's mouse handling: the touch becomes a press, and the mouse
// handler made for it is wrapped. Null also when the control offers no handler or memory runs out.
ITouchHandler* UserControl::createTouchHandler(UserControl* control, const TouchEvent& event) {
  if (!control || !control->nativeView) return nullptr;
  MouseEvent press = TouchHandler::toMouseEvent(event, MouseEvent::kPressed, control->nativeView);
  auto handler = adoptReference(control->createMouseHandler(press));
  if (!handler) return nullptr;
  return new (std::nothrow) TouchHandler(control->nativeView, handler.get());
}
