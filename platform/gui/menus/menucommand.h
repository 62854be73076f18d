#pragma once
// Running the entry of a menu the user chose.

#include "platform/gui/menus/imenu.h"

class MenuCommand {
 public:
  /// Runs the command of item (a kCommand entry) through its own handler,
  /// or through the command table when it has none. checkOnly: only asks
  /// whether it would run (whether the entry is enabled). False for other
  /// kinds of entries and when the handler does not take the command; with
  /// the command table, true once run (whether or not a handler took it)
  /// and, for a check, when one of its handlers would run it.
  static bool run(const MenuItem& item, bool checkOnly = false);
};
