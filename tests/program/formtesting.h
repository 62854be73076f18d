#pragma once
// What the form tests share: the views of a form's tree by class, a press
// as a person makes it, and the texts a view tree draws.

#include <string>
#include <vector>

#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/paramcontrolview.h"
#include "tests/dsp/viewtesthelpers.h"

/// The view objects of class T in root's tree, depth first.
template <class T>
void collectViews(NativeView* root, std::vector<T*>& out) {
  if (!root) return;
  if (auto* control = dynamic_cast<T*>(root->getUserControl())) out.push_back(control);
  for (int32_t i = 0; i < root->countChildren(); ++i) collectViews(NativeView::from(root->getChild(i)), out);
}

/// The row titled title among the form's settings, or null.
inline ParamControlView* rowTitled(NativeView* root, const std::string& title) {
  std::vector<ParamControlView*> rows;
  collectViews(root, rows);
  for (ParamControlView* row : rows)
    if (row->getTitle() == title) return row;
  return nullptr;
}

inline Point middleOf(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

/// A press and release at p (view coordinates of view), as the display
/// hands them on.
inline void clickAt(UserControl& view, Point p) {
  NativeView* native = NativeView::from(view.getNativeView());
  ASSERT_NE(native, nullptr);
  native->mouseDown(MouseEvent(MouseEvent::kPressed, p, MouseEvent::kPrimaryButton));
  native->mouseUp(MouseEvent(MouseEvent::kReleased, p, 0));
}

/// The texts the tree of view draws, in order.
inline std::vector<std::string> drawnTexts(INativeView* view) {
  std::vector<std::string> out;
  for (const std::string& call : recordedCalls(view)) {
    if (call.rfind("drawText", 0) != 0) continue;
    const size_t open = call.find('"'), close = call.rfind("\" \"");  // the text ends where the font's name starts
    if (open != std::string::npos && close != std::string::npos && close > open)
      out.push_back(call.substr(open + 1, close - open - 1));
  }
  return out;
}

inline bool drawsText(INativeView* view, const std::string& text) {
  for (const std::string& t : drawnTexts(view))
    if (t == text) return true;
  return false;
}

/// Whether view or a view of its tree draws text (each view drawn by
/// itself, parents first).
inline bool treeDrawsText(INativeView* view, const std::string& text) {
  if (!view) return false;
  if (drawsText(view, text)) return true;
  for (int32_t i = 0; i < view->countChildren(); ++i)
    if (treeDrawsText(view->getChild(i), text)) return true;
  return false;
}
