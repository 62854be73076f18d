/*
 * Keeps an optional sprite at a fixed distance from the pointer, showing it on enter and over.
 */
#include "appshell/drag/abstractdraghandler.h"

void AbstractDragHandler::moveSprite(const DragEvent& event) {
  if (!sprite) return;
  // With offset (0, 30), a pointer at (100, 50) puts the sprite at (100, 80).
  sprite->moveTo(Point{event.where.x + spriteOffset.x, event.where.y + spriteOffset.y});
  sprite->show();
}

void AbstractDragHandler::hideSprite() {
  if (sprite) sprite->hide();
}

bool AbstractDragHandler::dragEnter(const DragEvent& event) {
  moveSprite(event);
  return true;
}

bool AbstractDragHandler::dragOver(const DragEvent& event) {
  moveSprite(event);
  return true;
}

bool AbstractDragHandler::dragLeave(const DragEvent&) {
  hideSprite();
  return true;
}

bool AbstractDragHandler::drop(const DragEvent&) {
  hideSprite();
  return true;
}
