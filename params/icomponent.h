#pragma once

#include "platform/text/iunknown.h"

/// The life protocol that runs down a component tree.
class IComponent : public IUnknown {
 public:
  static constexpr UID iid{0x11688BDB, 0xF961, 0x4535, 0xAC, 0xDA, 0x1D, 0x29, 0x75, 0x8E, 0xC6, 0xC8};
  /// Keeps context (retained) and initialises the children; 0 on success,
  /// otherwise the first failing child's code.
  virtual tresult initialize(IUnknown* context) = 0;
  /// Terminates the children in reverse order and drops the context; 0.
  virtual tresult terminate() = 0;
  /// false when any child refuses.
  virtual bool canTerminate() const = 0;

 protected:
  ~IComponent() = default;
};
