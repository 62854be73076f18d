/*
 * Turns a menu entry's command into a CommandMsg and passes it to the one handler held.
 */
#include "params/components/commandtarget.h"

CommandMsg CommandTarget::toMessage(const CommandDescription& command) {
  // answer keeps its null default, so a check made this way reports through the returned bool
  // alone.
  CommandMsg msg;
  msg.category = command.category;
  msg.name = command.name;
  msg.invoker = command.invoker;
  msg.checkOnly = command.checkOnly;
  return msg;
}

bool CommandTarget::interpretCommand(const CommandDescription& command) {
  return handler_ && handler_->interpretCommand(toMessage(command));
}
