/*
 * Routes a named command from a button parameter to whatever can run it. An update executes the
 * command and then puts the value back to 0, while updateEnabled sends the same command as a check
 * and turns the answer into the enabled state. Both go through runCommand, which looks for the
 * receiver afresh on each call, so a change of controller takes effect with the next one.
 */
#include "params/parameters/commandparam.h"

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/icommandhandler.h"
#include "platform/gui/icommandtable.h"

DEFINE_CLASS(CommandParam, Parameter, "CommandParam",
             .classUID = UID(0xE046BDE8, 0xD9CD, 0x4A16, 0x94, 0x6A, 0xF0, 0xE5, 0x2E, 0xCD, 0xC6, 0xB3));

CommandParam::CommandParam(const CString& name, const CString& category, const CString& commandName)
    : Parameter(name), category_(category), commandName_(commandName) {}

CommandParam::CommandParam(const CommandParam& other)
    : Parameter(other), ICommandParam(), category_(other.category_), commandName_(other.commandName_) {}

tresult CommandParam::queryInterface(const UID& iid, void** out) {
  return provideInterface<ICommandParam>(this, iid, out) ? kResultOk : Parameter::queryInterface(iid, out);
}

void CommandParam::setCommand(const CString& category, const CString& commandName) {
  category_ = category;
  commandName_ = commandName;
}

bool CommandParam::runCommand(bool checkOnly) {
  CommandMsg command;
  command.category = category_;
  command.name = commandName_;
  command.invoker = static_cast<IObject*>(this);
  command.checkOnly = checkOnly;
  // The handler's answer is final: when it declines the command, the command table is not tried as
  // a second choice.
  if (auto handler = queryReference<ICommandHandler>(getController())) return handler->interpretCommand(command);
  CommandDescription description;
  description.category = command.category.str();
  description.name = command.name.str();
  description.invoker = command.invoker;
  description.checkOnly = checkOnly;
  ICommandTable* table = GetCommandTable();
  if (!table) return false;
  if (checkOnly) return table->runCommand(description, ICommandTable::kCheck);
  table->runCommand(description, ICommandTable::kExecute);
  return true;
}

bool CommandParam::updateEnabled() {
  bool enabled = runCommand(true);
  enable(enabled);
  return enabled;
}

void CommandParam::performUpdate() {
  // The command may release the last outside reference to this button.
  ObjectReference<CommandParam> self(this);
  runCommand(false);
  // With update false the reset does not ask for another update, which would run the command a
  // second time.
  Parameter::setValue(Variant(int64_t{0}), false);
}
