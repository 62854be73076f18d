/*
 * Writes the refusing result on enter and each move, bypassing the base class's sprite and nested
 * handler.
 */
#include "appshell/drag/nulldraghandler.h"

DEFINE_CLASS(NullDragHandler, DragHandler, "NullDragHandler");

bool NullDragHandler::dragEnter(const DragEvent& event) {
  if (event.session) event.session->setDropResult(DropResult::kNone);
  return true;
}

bool NullDragHandler::dragOver(const DragEvent& event) {
  if (event.session) event.session->setDropResult(DropResult::kNone);
  return true;
}
