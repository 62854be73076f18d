#pragma once

#include "platform/text/iunknown.h"

class CString;
struct CommandMsg;

class ICommandHandler : public IUnknown {
 public:
  static constexpr UID iid{0xCB8108A9, 0xDC88, 0x4152, 0xAD, 0xE0, 0xC3, 0xAE, 0x48, 0x9D, 0x75, 0xB5};
  /// Whether commands of category are worth offering to this handler.
  virtual bool checkCommandCategory(const CString& category) const = 0;
  /// true when the command was handled (or, with checkOnly, would be).
  virtual bool interpretCommand(const CommandMsg& command) = 0;

 protected:
  ~ICommandHandler() = default;
};
