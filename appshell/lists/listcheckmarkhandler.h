#pragma once
// Dragging across a list's check column: from the press on, every row from
// the start row to the row under the pointer (both included, within the
// list) takes the new state, the opposite of the start row's state at the
// press. Each changed row is invalidated and reported through
// notifyItemChecked. Tracks until the release.

#include "appshell/mouse/mousehandler.h"
#include "core/object/objectreference.h"

class ListViewModel;

class ListCheckMarkHandler : public UserControl::MouseHandler {
 public:
  /// model is held; startRow is the row pressed.
  ListCheckMarkHandler(ListViewModel* model, int32_t startRow);

  void onBegin() override;
  bool onMove(int32_t moveFlags) override;

 private:
  void apply();

  ObjectReference<ListViewModel> model;
  int32_t startRow;
  bool newState = true;
};
