#pragma once
// How the input that no pointer tracking carries reaches a tree of native
// views, the same with a display or without one: keys go to the view that
// has the focus, context requests to the view under the pointer, and each
// goes on to the view's parents until one takes it.
//
// Everything is lent for the call; the views are held while they are asked,
// so a handler may take them out of the tree. GUI thread only.

#include <cstdint>

#include "platform/guivalues/point.h"

class ICommandTable;
class IMenu;
class NativeView;
struct KeyEvent;

class InputRouter {
 public:
  /// Hands event to view, then to its parents up to the window, until one
  /// takes it. A key-down that none takes runs the command its written form
  /// is assigned to in table (may be null: none). True when a view took the
  /// key or the table ran a command; false for a null view.
  static bool routeKey(NativeView* view, KeyEvent& event, ICommandTable* table);
  /// Asks view, then its parents until one answers true, to fill menu for a
  /// context request at where (window coordinates) with the modifier keys.
  /// True when menu has an entry afterwards; false for a null view or menu.
  static bool fillContextMenu(NativeView* view, Point where, uint32_t keys, IMenu* menu);
};
