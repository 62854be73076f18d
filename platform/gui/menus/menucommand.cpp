#include "platform/gui/menus/menucommand.h"

#include "platform/gui/icommandtable.h"

bool MenuCommand::run(const MenuItem& item, bool checkOnly) {
  if (item.kind != MenuItem::kCommand) return false;
  CommandDescription command;
  command.category = item.category.c_str();
  command.name = item.name.c_str();
  command.checkOnly = checkOnly;
  if (item.handler) return item.handler->interpretCommand(command);
  ICommandTable* table = GetCommandTable();
  if (!table) return false;
  return table->runCommand(command, checkOnly ? ICommandTable::kCheck : ICommandTable::kExecute);
}
