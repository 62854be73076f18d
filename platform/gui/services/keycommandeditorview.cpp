/*
 * Draws the editor's commands as rows and turns clicks, wheel turns and typed keys into a
 * selection, a scroll position and key changes. The rows are not stored: lines() builds them from
 * the edit for drawing, hit testing and key handling alike, and selected_ and first_ are indexes
 * into that result. Key changes go through the editor, which tells its observers, while the
 * control asks for its own repaint afterwards. Once the editor has withdrawn, only draw events are
 * still handled.
 */
#include "platform/gui/services/keycommandeditorview.h"

#include <algorithm>

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/keyformatter.h"
#include "platform/gui/services/keycommandeditor.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/text/utf8append.h"

namespace {

// Colours as the GUI library writes them: red in the lowest byte.
constexpr uint32_t kBack = 0xFFFFFFFF;
constexpr uint32_t kHead = 0xFFEBE9E9;
constexpr uint32_t kHeading = 0xFFF4F2F2;
// With red lowest this is red 0xB8, green 0xD8 and blue 0xF0, a pale blue.
constexpr uint32_t kSelected = 0xFFF0D8B8;
constexpr uint32_t kText = 0xFF313131;
constexpr uint32_t kDim = 0xFF707070;

}  // namespace

// Headings count as lines, so commands A1, B1, A2 of categories A and B give heading A, A1, A2,
// heading B, B1, at indexes 0 to 4. Assigning or removing keys changes only the keys text, not the
// number or order of lines, so a selection stays on its command.
std::vector<KeyCommandEditorView::Line> KeyCommandEditorView::lines() const {
  std::vector<Line> out;
  if (!editor_) return out;
  const CommandTable& edit = editor_->getEdit();
  // A category's commands together under one heading, the categories in
  // the order the table first names them.
  std::vector<std::string> categories;
  for (int32_t i = 0; i < edit.countCommands(); ++i)
    if (const CommandDefinition* command = edit.getCommandAt(i))
      if (std::find(categories.begin(), categories.end(), command->category) == categories.end())
        categories.push_back(command->category);
  for (const std::string& category : categories) {
    for (int32_t i = 0; i < edit.countCommands(); ++i) {
      const CommandDefinition* command = edit.getCommandAt(i);
      if (!command || command->category != category) continue;
      // The first command of each category brings the heading, and its displayCategory titles the
      // whole group.
      if (out.empty() || out.back().category != category) {
        Line heading;
        heading.heading = true;
        heading.category = category;
        heading.text = command->displayCategory.empty() ? category : utf8Of(command->displayCategory);
        out.push_back(heading);
      }
      Line line;
      line.category = category;
      line.name = command->name;
      line.text = command->displayName.empty() ? command->name : utf8Of(command->displayName);
      std::string key, c, n;
      // The whole key table is searched for each command, because one command may have several
      // keys.
      for (int32_t k = 0; edit.getKeyAt(k, key, c, n); ++k) {
        if (c != category || n != command->name) continue;
        if (!line.keys.empty()) line.keys += ", ";
        line.keys += utf8Of(KeyFormatter::toDisplayText(key.c_str()));
      }
      out.push_back(line);
    }
  }
  return out;
}

int32_t KeyCommandEditorView::lineAt(int32_t y) const {
  // The check for the head is needed because division rounds toward zero: y = 10 would give -14 /
  // 16 = 0, the first row. With first_ = 3, y = 57 gives 3 + 33 / 16 = 5. The result can lie past
  // the last line, so callers check it.
  return y < kHeadHeight ? -1 : first_ + (y - kHeadHeight) / kRowHeight;
}

bool KeyCommandEditorView::handleEvent(GuiEvent& event) {
  if (event.eventClass == EventClass::kView && event.eventType == ViewEvent::kDraw) {
    draw(event);
    return true;
  }
  if (event.eventClass == EventClass::kMouse && event.eventType == MouseEvent::kPressed && editor_) {
    const auto& press = static_cast<const MouseEvent&>(event);
    if (press.keys & MouseEvent::kSecondaryButton) return false;
    const int32_t at = lineAt(press.where.y);
    const std::vector<Line> shown = lines();
    // A click on the head, a heading or the space below the last line clears the selection.
    selected_ = at >= 0 && at < static_cast<int32_t>(shown.size()) && !shown[static_cast<size_t>(at)].heading ? at : -1;
    changed();
    return true;
  }
  if (event.eventClass == EventClass::kWheel && editor_ && view_) {
    // The wheel scrolls the lines that do not fit, three at a time.
    Rect size;
    view_->getSize(size);
    // Only whole rows count, and at least one even in a tiny view. A height of 200 fits (200 - 24)
    // / 16 = 11 rows, so with 30 lines first_ stops at 19 and the last line can still be seen in
    // full.
    const int32_t fit = std::max(1, (size.getHeight() - kHeadHeight) / kRowHeight);
    const int32_t last = std::max(0, static_cast<int32_t>(lines().size()) - fit);
    const int32_t step = static_cast<const WheelEvent&>(event).direction == WheelEvent::kUp ? -3 : 3;
    first_ = std::clamp(first_ + step, 0, last);
    changed();
    return true;
  }
  if (event.eventClass == EventClass::kKey) return key(event);
  return false;
}

// Without a selected command the keys are left to others. With one, every key event is consumed,
// even when it assigns nothing.
bool KeyCommandEditorView::key(GuiEvent& event) {
  const std::vector<Line> shown = lines();
  if (!editor_ || selected_ < 0 || selected_ >= static_cast<int32_t>(shown.size())) return false;
  const auto& press = static_cast<const KeyEvent&>(event);
  if (press.eventType != KeyEvent::kKeyDown) return true;  // the selected command takes the key whole
  // Refers into the local copy, so it stays valid while the editor changes the edit below.
  const Line& line = shown[static_cast<size_t>(selected_)];
  const bool plain = press.getModifiers() == 0;
  if (plain && press.getCode() == KeyEvent::kEscape) {
    selected_ = -1;
  } else if (plain && (press.getCode() == KeyEvent::kBackspace || press.getCode() == KeyEvent::kDelete)) {
    editor_->removeKeys(line.category.c_str(), line.name.c_str());
  } else {
    std::string written;
    // A key that has no written form is dropped. An assigned one leaves the command selected, so
    // the next key typed goes to it too.
    if (press.toCommandKey(written))
      (void)editor_->assignKey(written.c_str(), line.category.c_str(), line.name.c_str());
  }
  changed();
  return true;
}

// Asks for a repaint of the whole view, since a new selection also changes the hint in the head.
void KeyCommandEditorView::changed() {
  if (!view_) return;
  Rect size;
  view_->getSize(size);
  view_->invalidate(Rect{0, 0, size.getWidth(), size.getHeight()});
}

void KeyCommandEditorView::draw(GuiEvent& event) {
  IGraphics* g = static_cast<DrawEvent&>(event).graphics;
  if (!g || !view_) return;
  Rect size;
  view_->getSize(size);
  const int32_t width = size.getWidth();
  g->fillRect(Rect{0, 0, width, size.getHeight()}, Brush(kBack));
  Font text;
  text.size = 11;
  Font bold = text;
  bold.style = Font::kBold;
  g->fillRect(Rect{0, 0, width, kHeadHeight}, Brush(kHead));
  const char* hint = selected_ >= 0 ? "Type the new key; Backspace removes the keys, Escape keeps them."
                                    : "Click a command, then type its new key.";
  g->drawText(Rect{8, 0, width - 8, kHeadHeight}, hint, text, Brush(kDim), kAlignLeft | kAlignVCenter);
  const std::vector<Line> shown = lines();
  // Starts at the scrolled position and stops at the first row wholly below the view; a row cut by
  // the lower edge is still drawn.
  for (size_t i = static_cast<size_t>(first_); i < shown.size(); ++i) {
    const Line& line = shown[i];
    const int32_t top = kHeadHeight + (static_cast<int32_t>(i) - first_) * kRowHeight;
    if (top >= size.getHeight()) break;
    const Rect row{0, top, width, top + kRowHeight};
    if (line.heading) {
      g->fillRect(row, Brush(kHeading));
      g->drawText(Rect{8, top, width - 8, top + kRowHeight}, line.text, bold, Brush(kText), kAlignLeft | kAlignVCenter);
      continue;
    }
    if (static_cast<int32_t>(i) == selected_) g->fillRect(row, Brush(kSelected));
    // The title ends 8 short of the keys' column, and its left edge of 20 against 8 sets commands
    // in under their heading.
    g->drawText(Rect{20, top, kKeyColumn - 8, top + kRowHeight}, line.text, text, Brush(kText),
                kAlignLeft | kAlignVCenter);
    g->drawText(Rect{kKeyColumn, top, width - 8, top + kRowHeight}, line.keys, text, Brush(kText),
                kAlignLeft | kAlignVCenter);
  }
}
