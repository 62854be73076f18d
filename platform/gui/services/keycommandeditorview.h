#pragma once
// What the key command editor's view shows: every command of the edit under
// its category's heading (categories in the order the edit first names
// them), with the keys assigned to it. A click selects a command; with one
// selected, the next key typed (with its modifiers) is assigned to it,
// Backspace or Delete takes its keys away and Escape lets it go. The wheel
// scrolls the lines that do not fit. Keys reach the editor's edit only,
// never the command table, until the editor's edits are applied.
//
// Lends the editor (which holds the view that holds this object); the
// editor withdraws itself with forget() before it goes. GUI thread only.

#include <string>
#include <vector>

#include "platform/gui/views/iusercontrol.h"
#include "platform/guivalues/rect.h"
#include "platform/text/unknownimplementation.h"

class INativeView;
class KeyCommandEditor;

class KeyCommandEditorView final : public UnknownImplementation<IUserControl> {
 public:
  static constexpr int32_t kHeadHeight = 24;
  static constexpr int32_t kRowHeight = 16;
  static constexpr int32_t kKeyColumn = 260;  ///< where the keys' column starts

  /// The view of editor (lent) drawn into view (lent: it holds this object).
  KeyCommandEditorView(KeyCommandEditor* editor, INativeView* view) : editor_(editor), view_(view) {}
  /// The editor is going: the view shows nothing and takes nothing from now on.
  void forget() { editor_ = nullptr; }

  /// One line of the view: a category's heading, or a command with its keys.
  struct Line {
    bool heading = false;
    std::string category;
    std::string name;
    std::string text;  ///< the heading's or the command's title (UTF-8)
    std::string keys;  ///< the command's keys in display form, ", " between them
  };
  /// The lines as drawn, top to bottom (below the head).
  std::vector<Line> lines() const;
  /// The index of the selected line, or -1.
  int32_t getSelected() const { return selected_; }
  /// The index of the line under y (view coordinates), or -1 above them.
  int32_t lineAt(int32_t y) const;
  /// The index of the topmost line shown.
  int32_t getFirstShown() const { return first_; }

  bool handleEvent(GuiEvent& event) override;
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }

 private:
  ~KeyCommandEditorView() override = default;
  void draw(GuiEvent& event);
  bool key(GuiEvent& event);
  void changed();

  KeyCommandEditor* editor_;  // lent
  INativeView* view_;         // lent
  int32_t selected_ = -1;
  int32_t first_ = 0;  // scrolled past the lines above it
};
