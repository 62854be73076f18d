#pragma once
// The command table of the headless GUI library.
//
// Command files (the built-in "commands.xml", key files the table writes):
//   <CommandTable scheme="Dovrin Control">
//     <Category name="File">
//       <Command name="Quit" key="Ctrl+Q"/>
//       <Command name="Save" flags="0"/>
//     </Category>
//   </CommandTable>
// Each Command is defined with its category and name as display texts;
// "key" (optional) assigns a key, "flags" (optional, decimal) sets the
// definition's flags. Elements of other names are skipped. Bounds: 1 MiB,
// 10000 elements, 256 bytes per text.
//
// GUI thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/gui/icommandtable.h"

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

  bool defineCommand(const CommandDefinition& definition) override;
  const CommandDefinition* findCommand(const char* category, const char* name) const override;
  int32_t countCommands() const override { return static_cast<int32_t>(commands_.size()); }
  const CommandDefinition* getCommandAt(int32_t index) const override;
  bool loadCommands(const FileLocation& location, int32_t flags) override;
  bool saveKeys(const FileLocation& location) const override;
  const std::string& getSchemeName() const override { return scheme_; }
  void setSchemeName(const std::string& name) override { scheme_ = name; }
  void getKeyFileType(FileTypeInfo& out) const override;

  bool assignKey(const char* key, const char* category, const char* name) override;
  bool removeKey(const char* key) override;
  bool findKey(const char* key, std::string& category, std::string& name) const override;
  bool runKey(const char* key) override;
  int32_t countKeys() const override { return static_cast<int32_t>(keys_.size()); }
  bool getKeyAt(int32_t index, std::string& key, std::string& category, std::string& name) const override;
  void clearKeys() override { keys_.clear(); }

  int32_t countHandlers() const { return static_cast<int32_t>(handlers_.size()); }
  /// Drops every definition and key (tests).
  void clearCommands();

  /// key in its one written form ("Ctrl+Alt+Shift+Meta+" in that order, a
  /// single letter in upper case). False when it does not read: empty, no
  /// key after the modifiers, an unknown or repeated modifier, a key longer
  /// than 16 bytes or one holding other than visible ASCII.
  static bool normalizeKey(const char* key, std::string& out);

 private:
  struct Binding {
    std::string category;
    std::string name;
  };
  std::vector<ICommandTableHandler*> handlers_;
  std::vector<CommandDefinition> commands_;
  std::map<std::string, Binding> keys_;  // by normalised key
  std::string scheme_;
};
