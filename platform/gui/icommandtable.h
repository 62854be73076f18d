#pragma once
// The GUI library's command table: the place where commands that no
// component handles are run. Command handlers register with it; running a
// command offers it to them in registration order.

#include <cstdint>

#include "platform/text/iunknown.h"

/// One command as the table sees it. The texts and the invoker are lent for
/// the call.
struct CommandDescription {
  const char* category = "";  ///< never null
  const char* name = "";      ///< never null
  IUnknown* invoker = nullptr;
  bool checkOnly = false;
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

 protected:
  ~ICommandTable() = default;
};

/// The process's command table (lent, lives until exit).
ICommandTable* GetCommandTable();
