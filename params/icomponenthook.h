#pragma once

#include "platform/text/iunknown.h"

/// A reserved one-operation interface of every component; no component of
/// the system implements it (every one answers kNotImplemented).
class IComponentHook : public IUnknown {
 public:
  static constexpr UID iid{0xBAE9709A, 0xAF57, 0x439B, 0x98, 0x09, 0x8E, 0x98, 0x08, 0x46, 0x8D, 0xA2};
  virtual tresult hook(IUnknown* argument) = 0;

 protected:
  ~IComponentHook() = default;
};
