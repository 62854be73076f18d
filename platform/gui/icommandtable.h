#pragma once
// The GUI library's command table: the commands the program knows (for
// menus, key assignments and the key editor), the keys assigned to them, and
// the place where commands are run. Command handlers register with it;
// running a command offers it to them in registration order. Categories and
// names compare exactly: byte for byte, case-sensitive.

#include <cstdint>
#include <string>

#include "platform/system/files/filelocation.h"
#include "platform/system/files/ifiletyperegistry.h"
#include "platform/text/iunknown.h"

/// One command as the table sees it. The texts and the invoker are lent for
/// the call.
struct CommandDescription {
  const char* category = "";  ///< never null
  const char* name = "";      ///< never null
  IUnknown* invoker = nullptr;
  bool checkOnly = false;
};

/// A command the table knows. Texts in UTF-8 (display texts in UTF-16).
struct CommandDefinition {
  std::string category;
  std::string name;
  std::string argument;
  std::u16string displayCategory;  ///< the category as the user reads it
  std::u16string displayName;      ///< the name as the user reads it
  UID classUID{};
  int32_t flags = 0;
};

/// A receiver of commands from the table.
class ICommandTableHandler : public IUnknown {
 public:
  static constexpr UID iid{0x5C3F1E2A, 0x8B47, 0x4D61, 0xA2, 0x9E, 0x14, 0x7B, 0xC0, 0x3D, 0x58, 0xE6};
  /// true when the handler knows the command (and, unless checkOnly is set,
  /// has run it).
  virtual bool interpretCommand(const CommandDescription& command) = 0;

 protected:
  ~ICommandTableHandler() = default;
};

class ICommandTable : public IUnknown {
 public:
  static constexpr UID iid{0x3A6E90C4, 0x17D2, 0x4F8B, 0x9C, 0x05, 0xE1, 0x62, 0x4A, 0xB7, 0x2D, 0x93};

  enum RunMode : int32_t {
    kCheck = 0,    ///< only ask whether some handler would run it
    kExecute = 1,  ///< run it now
  };

  /// kCheck: true when a handler answers true for the command with checkOnly
  /// set. kExecute: offers the command (checkOnly clear) to the handlers in
  /// order until one takes it, at once; answers true whether or not one did.
  /// Any other mode: false.
  virtual bool runCommand(const CommandDescription& command, int32_t mode) = 0;
  /// Appends handler (retained). false for null or a handler already listed.
  virtual bool addHandler(ICommandTableHandler* handler) = 0;
  /// Removes and releases handler; false when it is not listed.
  virtual bool removeHandler(ICommandTableHandler* handler) = 0;

  /// Flags of loadCommands.
  enum LoadFlags : int32_t {
    kReplaceKeys = 1,  ///< the file's keys replace every key assigned before
  };

  /// Defines a command: a definition of the same category and name replaces
  /// the old one in its place, any other is appended. False (nothing
  /// changes) for an empty category or name.
  virtual bool defineCommand(const CommandDefinition& definition) = 0;
  /// The definition of exactly (category, name), lent until the table
  /// changes; null when there is none.
  virtual const CommandDefinition* findCommand(const char* category, const char* name) const = 0;
  virtual int32_t countCommands() const = 0;
  /// The definition at index in definition order (lent), null outside.
  virtual const CommandDefinition* getCommandAt(int32_t index) const = 0;

  /// Reads a command file (a file or a resource, such as
  /// "resource:///commands.xml"): defines its commands and assigns its keys
  /// (after dropping all keys with kReplaceKeys). A file that does not read,
  /// breaks a bound or holds a key that does not read changes nothing and
  /// answers false.
  virtual bool loadCommands(const FileLocation& location, int32_t flags) = 0;
  /// Writes every key assignment as a command file to location (a "file"
  /// location), replacing it in one step. False (the old file unchanged)
  /// when it cannot be written.
  virtual bool saveKeys(const FileLocation& location) const = 0;
  /// The name of the key scheme read last ("" before any).
  virtual const std::string& getSchemeName() const = 0;
  /// Names the scheme the keys now follow (written by saveKeys).
  virtual void setSchemeName(const std::string& name) = 0;
  /// The type of the files saveKeys writes ("Key Commands", "keys").
  virtual void getKeyFileType(FileTypeInfo& out) const = 0;

  /// Assigns key ("Ctrl+Shift+Q": modifiers Ctrl, Alt, Shift, Meta in any
  /// order and case, then one key) to (category, name); a command that held
  /// the key loses it. False when the key does not read or the category or
  /// name is empty.
  virtual bool assignKey(const char* key, const char* category, const char* name) = 0;
  /// Drops the key's assignment; false when it had none.
  virtual bool removeKey(const char* key) = 0;
  /// The command assigned to key: true with its category and name.
  virtual bool findKey(const char* key, std::string& category, std::string& name) const = 0;
  /// Runs the command assigned to key (kExecute); false when none has it.
  virtual bool runKey(const char* key) = 0;
  /// The number of assigned keys.
  virtual int32_t countKeys() const = 0;
  /// The assignment at index, keys in the order of their written form: true
  /// with the key (written form), category and name; false outside.
  virtual bool getKeyAt(int32_t index, std::string& key, std::string& category, std::string& name) const = 0;
  /// Drops every key assignment (the commands stay).
  virtual void clearKeys() = 0;

 protected:
  ~ICommandTable() = default;
};

/// The process's command table (lent, lives until exit).
ICommandTable* GetCommandTable();
