#include "platform/gui/commandtable.h"

#include <algorithm>

CommandTable& CommandTable::instance() {
  static CommandTable* table = new CommandTable;
  return *table;
}

ICommandTable* GetCommandTable() { return &CommandTable::instance(); }

CommandTable::~CommandTable() {
  std::vector<ICommandTableHandler*> handlers;
  handlers.swap(handlers_);
  for (ICommandTableHandler* h : handlers) h->release();
}

tresult CommandTable::queryInterface(const UID& iid, void** out) {
  if (!out) return kInvalidArgument;
  return lendInterface<ICommandTable>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool CommandTable::runCommand(const CommandDescription& command, int32_t mode) {
  if (mode != kCheck && mode != kExecute) return false;
  CommandDescription record = command;
  record.category = command.category ? command.category : "";
  record.name = command.name ? command.name : "";
  record.checkOnly = mode == kCheck;
  // A handler may add or remove handlers while it runs: walk a retained copy.
  std::vector<ICommandTableHandler*> handlers = handlers_;
  for (ICommandTableHandler* h : handlers) h->retain();
  bool handled = false;
  for (ICommandTableHandler* h : handlers) {
    if (h->interpretCommand(record)) {
      handled = true;
      break;
    }
  }
  for (ICommandTableHandler* h : handlers) h->release();
  return mode == kExecute ? true : handled;
}

bool CommandTable::addHandler(ICommandTableHandler* handler) {
  if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return false;
  handlers_.push_back(handler);
  handler->retain();
  return true;
}

bool CommandTable::removeHandler(ICommandTableHandler* handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return false;
  handlers_.erase(it);
  handler->release();
  return true;
}
