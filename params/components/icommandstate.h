#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

/// The answer object a command message may carry: what a menu item or
/// button shows for the command, filled in by the handler on a check.
class ICommandState : public IUnknown {
 public:
  static constexpr UID iid{0xD9D1CB64, 0x1C0F, 0x4C16, 0xB6, 0x2F, 0x80, 0xD6, 0xD6, 0xFA, 0x14, 0x9C};

  /// The properties of the state.
  enum Property : int32_t {
    kCheckMark = 4,  ///< 1: the command shows a check mark, 0: none
  };
  /// Sets property to value.
  virtual void setStateProperty(int32_t property, int32_t value) = 0;

 protected:
  ~ICommandState() = default;
};
