#pragma once
// What choosing a command entry of a menu does, wherever the menu is shown:
// the entry's handler runs its command when it has one, else the command
// table does; whether the entry can be chosen is the same one's check.
//
// The entry and what it lends are lent for the call. GUI thread only.

#include "platform/gui/menus/imenu.h"

class MenuCommand {
 public:
  /// Whether item can be chosen: a command entry whose handler (else the
  /// command table) answers the check for its command. Separators and
  /// sub-menus answer true; an entry with no command false.
  static bool isEnabled(const MenuItem& item);
  /// Runs item's command through its handler, else the command table, and
  /// answers what that answers; false for other entries.
  static bool run(const MenuItem& item);
};
