#pragma once
// The framework base of drag handlers: collects the dragged items it
// accepts, shows a sprite that follows the pointer, and can chain to a
// nested handler that gets the same events.
//
//   dragEnter: the help tip in help mode (not again inside a nested
//              dragEnter); the nested handler's dragEnter; with touch input
//              the sprite sits 60 pixels above the finger; sprite shown.
//   dragOver:  the nested handler's dragOver (position moved by
//              nestedOffset); sprite moved.
//   dragLeave, drop: help mode's drag state ended; the nested handler's;
//              sprite hidden.
// All answer true.

#include "appshell/drag/abstractdraghandler.h"
#include "appshell/drag/dragsprite.h"
#include "core/containers/interfacelist.h"
#include "core/object/object.h"
#include "platform/gui/views/inativeview.h"

class UserControl;

class DragHandler : public Object, public AbstractDragHandler {
  DECLARE_CLASS(DragHandler, Object)

 public:
  /// A handler for source's view (null: none): the sprite texts in the
  /// default font and the style's text colour; no sprite until createSprite.
  explicit DragHandler(UserControl* source = nullptr);
  /// Shares the sprite, the nested handler, the views and the accepted
  /// items (a list of its own); the sprite description without its cache.
  DragHandler(const DragHandler& other);

  /// IDragHandler::iid gives the drag interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  bool dragEnter(const DragEvent& event) override;
  bool dragOver(const DragEvent& event) override;
  bool dragLeave(const DragEvent& event) override;
  bool drop(const DragEvent& event) override;
  bool afterDrag() override;

  // --- own operations ---
  /// Asks filterItem for every item of session and keeps every answer.
  virtual void collectItems(IDragSession* session, IUnknown* context);
  virtual void prepareItems() {}
  virtual bool isExclusive() const { return false; }
  /// The item itself by default; null refuses it; another object may stand
  /// for it.
  virtual ObjectReference<IUnknown> filterItem(IUnknown* item, IUnknown* context);
  virtual void finishItems() {}

  /// Builds the sprite from the description and the theme style
  /// "Standard.Sprite" of the sprite view; none without items, without a
  /// sprite view or when the description is disabled. The sprite then sits
  /// 30 pixels below the pointer.
  void createSprite();
  /// The nested handler (held; null: none).
  void setNestedHandler(IDragHandler* handler);

  DragSprite& getSpriteDescription() { return spriteDescription; }
  InterfaceList& getAcceptedItems() { return *acceptedItems; }
  /// The native view the handler was made for, lent.
  INativeView* getSourceView() const { return sourceView.get(); }

  Point nestedOffset;

 protected:
  ObjectReference<IDragHandler> nestedHandler;
  ObjectReference<INativeView> sourceView;
  DragSprite spriteDescription;
  INativeView* spriteView = nullptr;  // the source view, held through sourceView
  ObjectReference<InterfaceList> acceptedItems;
};
