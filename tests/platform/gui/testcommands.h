#pragma once
// A command handler for tests of what runs commands: it takes the commands
// of category "Test" and keeps the names of those run; the check of a name
// that starts with "Locked" says no, every other check yes.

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
