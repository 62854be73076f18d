#pragma once
// A command handler for tests of what runs commands: it takes the commands
// of category "Test" and keeps the names of those run; the check of a name
// that starts with "Locked" says no, every other check yes. And a counted
// handler that knows one command and logs every command it is offered.

#include <string>
#include <vector>

#include "platform/gui/icommandtable.h"
#include "platform/text/unknownimplementation.h"

class TestCommands final : public UnknownImplementation<ICommandTableHandler> {
 public:
  bool interpretCommand(const CommandDescription& command) override {
    if (std::string(command.category) != "Test") return false;
    if (command.checkOnly) return std::string(command.name).rfind("Locked", 0) != 0;
    ran.push_back(command.name);
    return true;
  }
  std::vector<std::string> ran;
};

/// A counted handler that knows one command and logs what it is offered.
class TestHandler : public ICommandTableHandler {
 public:
  TestHandler(const char* name, bool knows) : name_(name), knows_(knows) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICommandTableHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return ++count; }
  int32_t release() override { return --count; }
  bool interpretCommand(const CommandDescription& c) override {
    log.push_back(std::string(c.category) + "/" + c.name + (c.checkOnly ? "?" : "!"));
    return knows_ && name_ == c.name;
  }
  int32_t count = 1;
  std::vector<std::string> log;

 private:
  std::string name_;
  bool knows_;
};
