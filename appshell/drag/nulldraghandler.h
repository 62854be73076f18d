#pragma once
// A drag handler that refuses every drop: enter and over set the drop
// result to 0 (nothing may be dropped); leave and drop do nothing. All
// answer true.

#include "appshell/drag/draghandler.h"

class NullDragHandler : public DragHandler {
  DECLARE_CLASS(NullDragHandler, DragHandler)

 public:
  explicit NullDragHandler(UserControl* source = nullptr) : DragHandler(source) {}

  bool dragEnter(const DragEvent& event) override;
  bool dragOver(const DragEvent& event) override;
  bool dragLeave(const DragEvent&) override { return true; }
  bool drop(const DragEvent&) override { return true; }
};
