#pragma once

#include <vector>

#include "platform/gui/icommandtable.h"

/// The command table of the headless GUI library: a list of handlers.
/// GUI thread only.
class CommandTable final : public ICommandTable {
 public:
  /// The process's table (never destroyed; handlers still listed at exit are
  /// not released).
  static CommandTable& instance();

  CommandTable() = default;
  /// Releases the handlers still listed.
  ~CommandTable();
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;

  // IUnknown: answers ICommandTable and IUnknown; not counted.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool runCommand(const CommandDescription& command, int32_t mode) override;
  bool addHandler(ICommandTableHandler* handler) override;
  bool removeHandler(ICommandTableHandler* handler) override;

  int32_t countHandlers() const { return static_cast<int32_t>(handlers_.size()); }

 private:
  std::vector<ICommandTableHandler*> handlers_;
};
