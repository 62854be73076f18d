/*
 * Drives one drag from collecting items to hiding the sprite. Items offered by a session pass
 * through a filter into the accepted list, and the sprite is built separately from the description
 * and the view's theme. During the drag each event goes to the nested handler first and then to
 * this handler's own sprite. The nested handler's answers are ignored.
 */
#include "appshell/drag/draghandler.h"

#include "appshell/views/guiobject.h"
#include "appshell/views/usercontrol.h"
#include "appshell/views/visualstyle.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/views/viewstyle.h"

DEFINE_CLASS(DragHandler, Object, "DragHandler");

namespace {

// Set while a nested handler's dragEnter runs, so help mode reacts once.
bool nestedEnter = false;

}  // namespace

DragHandler::DragHandler(UserControl* source)
    : sourceView(source ? source->getNativeView() : nullptr), acceptedItems(makeObject<InterfaceList>()) {
  spriteView = sourceView.get();
  spriteDescription.font = UserControl::getDefaultFont();
  spriteDescription.textColor = VisualStyle(source ? source->getVisualStyle() : nullptr).getTextColor();
}

// The sprite view is read from this object's own sourceView, which is declared earlier and
// therefore already set. The accepted items are copied into a new list, so collecting in one
// handler leaves the other's list alone.
DragHandler::DragHandler(const DragHandler& other)
    : Object(other),
      AbstractDragHandler(other),
      nestedOffset(other.nestedOffset),
      nestedHandler(other.nestedHandler),
      sourceView(other.sourceView),
      spriteDescription(other.spriteDescription),
      spriteView(sourceView.get()),
      acceptedItems(makeObject<InterfaceList>(*other.acceptedItems)) {}

tresult DragHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<IDragHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void DragHandler::setNestedHandler(IDragHandler* handler) { nestedHandler.assign(handler); }

bool DragHandler::dragEnter(const DragEvent& event) {
  if (!nestedEnter && HelpManager::instance().isHelpModeActive()) showHelpTip();
  if (nestedHandler) {
    // The former value is restored instead of false, because handlers can be chained: in a chain
    // of three, the middle one must leave the flag set for the outer one, which is still inside
    // its own call.
    bool was = nestedEnter;
    nestedEnter = true;
    nestedHandler->dragEnter(event);
    nestedEnter = was;
  }
  // Replaces the offset set by createSprite and stays for the later moves: a finger at (100, 200)
  // shows the sprite at (100, 140).
  if (event.session && event.session->getInputDevice() == MouseEvent::kTouchInput) spriteOffset = Point{0, -60};
  moveSprite(event);
  return true;
}

bool DragHandler::dragOver(const DragEvent& event) {
  if (nestedHandler) {
    // Only the copy is shifted, since this handler's own sprite must follow the real pointer
    // position.
    DragEvent moved = event;
    moved.where.x += nestedOffset.x;
    moved.where.y += nestedOffset.y;
    nestedHandler->dragOver(moved);
  }
  moveSprite(event);
  return true;
}

bool DragHandler::dragLeave(const DragEvent& event) {
  HelpManager::instance().setDragState(0);
  if (nestedHandler) nestedHandler->dragLeave(event);
  hideSprite();
  return true;
}

bool DragHandler::drop(const DragEvent& event) {
  HelpManager::instance().setDragState(0);
  if (nestedHandler) nestedHandler->drop(event);
  hideSprite();
  return true;
}

bool DragHandler::afterDrag() {
  if (nestedHandler) nestedHandler->afterDrag();
  return true;
}

void DragHandler::collectItems(IDragSession* session, IUnknown* context) {
  if (!session) return;
  for (int32_t i = 0; i < session->countItems(); ++i) {
    // A refused item is null and is skipped. If the list does not store an accepted one, the
    // reference is released at the end of this pass.
    ObjectReference<IUnknown> accepted = filterItem(session->getItem(i), context);
    // The list takes over the reference only when it stores it.
    if (accepted && acceptedItems->append(accepted.get(), false)) (void)accepted.detach();
  }
}

ObjectReference<IUnknown> DragHandler::filterItem(IUnknown* item, IUnknown*) { return ObjectReference<IUnknown>(item); }

void DragHandler::createSprite() {
  // Leaving here keeps an earlier sprite and its offset as they are.
  if (!spriteView || spriteDescription.disabled) return;
  // The look of sprites: the theme style "Standard.Sprite" of the view.
  VariantValue themeValue;
  ObjectReference<ITheme> theme;
  if (spriteView->getProperty(INativeView::kTheme, themeValue) && themeValue.kind() == VariantValue::kObject)
    theme = queryReference<ITheme>(themeValue.object);
  // Cleared only after theme holds a reference of its own, and also when the property was no
  // object.
  VariantValueClear(themeValue);
  // ViewStyle is counted by the GUI library's own rules: its creator holds it.
  auto look = adoptReference(new ViewStyle);
  look->setTheme(theme.get(), "Standard.Sprite");

  auto drawable = makeObject<StandardSpriteDrawable>();
  spriteDescription.drawable = drawable;
  // The present font and colour serve as defaults, so a repeated call starts from what the
  // previous one found.
  spriteDescription.font = look->getFont("textfont", spriteDescription.font);
  spriteDescription.textColor = look->getColor("textcolor", spriteDescription.textColor);
  drawable->backBrush = Brush(look->getColor("backcolor", 0xFFFFFFFFu));
  drawable->setBackgroundImage(look->getImage("background"));
  drawable->margin = static_cast<int32_t>(look->getMetric("margin", 3));
  drawable->spacing = static_cast<int32_t>(look->getMetric("spacing", 2));
  drawable->borderWidth = look->getMetric("border", 0);
  drawable->borderColor = look->getColor("bordercolor", 0xFF000000u);
  drawable->painter = theme ? theme->getPainter() : nullptr;
  for (const SpriteItem& item : spriteDescription.items) drawable->addItem(item);
  // Must come before place, which needs the computed width and height.
  drawable->layout();

  ObjectReference<ISprite> made;
  // Without items made stays null, and the assignment below then drops the former sprite too.
  if (!drawable->items.empty()) made = createGuiObject<ISprite>(ISprite::kClassId);
  if (made) {
    made->setDrawable(drawable.get());
    made->place(spriteView, Rect{0, 0, drawable->width, drawable->height}, 1);
  }
  spriteDescription.drawable = nullptr;
  // The old sprite is hidden while the handler still refers to it.
  hideSprite();
  sprite = std::move(made);
  spriteOffset = Point{0, 30};
}
