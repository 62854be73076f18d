#pragma once

#include "platform/text/iunknown.h"

class CString;

/// A button parameter that runs a command.
class ICommandParam : public IUnknown {
 public:
  static constexpr UID iid{0xA99CC915, 0x729D, 0x4ED8, 0xA8, 0xA2, 0x54, 0x9A, 0x6D, 0x30, 0x9A, 0x13};
  virtual const CString& getCategory() const = 0;
  virtual const CString& getCommandName() const = 0;
  /// Copies both texts. No signal.
  virtual void setCommand(const CString& category, const CString& commandName) = 0;
  /// Asks whether the command can run now and enables or disables the
  /// parameter accordingly; answers that.
  virtual bool updateEnabled() = 0;

 protected:
  ~ICommandParam() = default;
};
