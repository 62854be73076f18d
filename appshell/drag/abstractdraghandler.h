#pragma once
// The defaults of a drag handler: a sprite (may be null) that follows the
// pointer at spriteOffset. Enter and over move the sprite to the pointer +
// offset and show it, leave and drop hide it; all answer true. The
// destructor hides the sprite and lets it go.

#include "core/object/objectreference.h"
#include "platform/gui/views/idraghandler.h"
#include "platform/gui/views/isprite.h"

class AbstractDragHandler : public IDragHandler {
 public:
  AbstractDragHandler() = default;
  /// Shares other's sprite and copies the offset.
  AbstractDragHandler(const AbstractDragHandler& other) = default;
  AbstractDragHandler& operator=(const AbstractDragHandler&) = delete;
  virtual ~AbstractDragHandler() { hideSprite(); }

  bool dragEnter(const DragEvent& event) override;
  bool dragOver(const DragEvent& event) override;
  bool dragLeave(const DragEvent& event) override;
  bool drop(const DragEvent& event) override;
  bool afterDrag() override { return true; }
  bool hasSprite() const override { return sprite != nullptr; }

  /// Moves the sprite to the event position + spriteOffset and shows it.
  virtual void moveSprite(const DragEvent& event);
  /// Hides the sprite.
  void hideSprite();

  /// Lent.
  ISprite* getSprite() const { return sprite.get(); }

  ObjectReference<ISprite> sprite;
  Point spriteOffset;
};
