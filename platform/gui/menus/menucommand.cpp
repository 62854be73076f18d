/*
 * Sends a menu entry's command to its handler or to the command table. isEnabled and run share
 * send and differ in the checkOnly flag, so the check and the command reach the same target.
 */
#include "platform/gui/menus/menucommand.h"

#include "platform/gui/icommandtable.h"

namespace {

bool send(const MenuItem& item, bool checkOnly) {
  if (item.category.empty() || item.name.empty()) return false;
  // Borrows the item's strings, so the description must not outlive the item.
  CommandDescription command{item.category.c_str(), item.name.c_str(), nullptr, checkOnly};
  if (item.handler) return item.handler->interpretCommand(command);
  ICommandTable* table = GetCommandTable();
  return table && table->runCommand(command, checkOnly ? ICommandTable::kCheck : ICommandTable::kExecute);
}

}  // namespace

bool MenuCommand::isEnabled(const MenuItem& item) { return item.kind != MenuItem::kCommand || send(item, true); }

bool MenuCommand::run(const MenuItem& item) { return item.kind == MenuItem::kCommand && send(item, false); }
