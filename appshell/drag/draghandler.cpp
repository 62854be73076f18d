#include "appshell/drag/draghandler.h"

#include "appshell/views/usercontrol.h"
#include "appshell/views/visualstyle.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/views/viewstyle.h"
#include "platform/system/files/pluginmanager.h"

DEFINE_CLASS(DragHandler, Object, "DragHandler", nullptr);

namespace {

// Set while a nested handler's dragEnter runs, so help mode reacts once.
bool nestedEnter = false;

}  // namespace

DragHandler::DragHandler(UserControl* source) : acceptedItems(new InterfaceList) {
  sourceView = source ? retainOf(source->getNativeView()) : nullptr;
  spriteView = sourceView;
  spriteDescription.font = UserControl::getDefaultFont();
  spriteDescription.textColor = VisualStyle(source ? source->getVisualStyle() : nullptr).getTextColor();
}

DragHandler::DragHandler(const DragHandler& other)
    : Object(other),
      AbstractDragHandler(other),
      nestedOffset(other.nestedOffset),
      nestedHandler(retainOf(other.nestedHandler)),
      sourceView(retainOf(other.sourceView)),
      spriteDescription(other.spriteDescription),
      spriteView(sourceView),
      acceptedItems(new InterfaceList(*other.acceptedItems)) {}

DragHandler::~DragHandler() {
  acceptedItems->release();
  releaseAndClear(nestedHandler);
  releaseAndClear(sourceView);
}

tresult DragHandler::queryInterface(const UID& iid, void** out) {
  if (iid == IDragHandler::iid) {
    retain();
    *out = static_cast<IDragHandler*>(this);
    return kResultOk;
  }
  return Object::queryInterface(iid, out);
}

void DragHandler::setNestedHandler(IDragHandler* handler) {
  IDragHandler* old = nestedHandler;
  nestedHandler = retainOf(handler);
  if (old) old->release();
}

bool DragHandler::dragEnter(const DragEvent& event) {
  if (!nestedEnter && HelpManager::instance().isHelpModeActive()) {
    IUnknown* tip = nullptr;
    if (GetPlugInManager()->createInstance(HelpManager::kHelpTipClassId, HelpManager::kHelpTipInterfaceId,
                                           reinterpret_cast<void**>(&tip)) == kResultOk &&
        tip)
      tip->release();
  }
  if (nestedHandler) {
    bool was = nestedEnter;
    nestedEnter = true;
    nestedHandler->dragEnter(event);
    nestedEnter = was;
  }
  if (event.session && event.session->getInputDevice() == MouseEvent::kTouchInput) spriteOffset = Point{0, -60};
  moveSprite(event);
  return true;
}

bool DragHandler::dragOver(const DragEvent& event) {
  if (nestedHandler) {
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
    IUnknown* accepted = filterItem(session->getItem(i), context);
    if (accepted) acceptedItems->append(accepted, false);
  }
}

IUnknown* DragHandler::filterItem(IUnknown* item, IUnknown*) { return retainOf(item); }

void DragHandler::createSprite() {
  if (!spriteView || spriteDescription.disabled) return;
  // The look of sprites: the theme style "Standard.Sprite" of the view.
  auto* look = new ViewStyle;
  VariantValue themeValue;
  ITheme* theme = nullptr;
  if (spriteView->getProperty(INativeView::kTheme, themeValue) && themeValue.kind() == VariantValue::kObject)
    theme = queryInterfaceOf<ITheme>(themeValue.object);
  look->setTheme(theme, "Standard.Sprite");

  releaseAndClear(spriteDescription.drawable);
  auto* drawable = new StandardSpriteDrawable;
  spriteDescription.drawable = drawable;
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
  drawable->layout();

  ISprite* made = nullptr;
  if (!drawable->items.empty() &&
      GetPlugInManager()->createInstance(ISprite::kClassId, ISprite::iid, reinterpret_cast<void**>(&made)) ==
          kResultOk &&
      made) {
    made->setDrawable(drawable);
    made->place(spriteView, Rect{0, 0, drawable->width, drawable->height}, 1);
  }
  releaseAndClear(spriteDescription.drawable);
  hideSprite();
  releaseAndClear(sprite);
  sprite = made;
  spriteOffset = Point{0, 30};
  look->release();
  if (theme) theme->release();
  VariantValueClear(themeValue);
}
