/*
 * Turns a chosen menu entry into an "InvokeMenu" message, in which the path given at construction
 * tells the device whose menu it was.
 */
#include "remote/client/menucommandhandler.h"

#include "params/components/commandmsg.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/protocol/messageattributes.h"

MenuCommandHandler::MenuCommandHandler(ClientRootComponent* root, const CString& path) : root_(root), path_(path) {}

tresult MenuCommandHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<ICommandHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool MenuCommandHandler::checkCommandCategory(const CString&) const { return true; }

bool MenuCommandHandler::interpretCommand(const CommandMsg& command) {
  // A check must have no effect, so it is answered before any message is built.
  if (command.checkOnly) return true;
  // Without a root there is no link to send on, yet the command still counts as handled.
  if (!root_) return true;
  auto message = makeObject<MessageAttributes>("InvokeMenu");
  message->setCString(CString("paramName"), path_);
  message->setCString(CString("commandCategory"), command.category);
  message->setCString(CString("commandName"), command.name);
  root_->getImplementation().sendMessage(*message.get(), Korvalis::ZEL::kPacketMJ);
  return true;
}
