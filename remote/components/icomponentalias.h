#pragma once

#include "platform/text/iunknown.h"

/// The face of a component alias: the object it wraps and its context.
class IComponentAlias : public IUnknown {
 public:
  static constexpr UID iid{0x3C288D77, 0x4CD1, 0x4481, 0x86, 0x64, 0x7F, 0x42, 0xF6, 0x9B, 0x57, 0xD4};

  /// The wrapped object (lent), or null.
  virtual IUnknown* getPlugIn() const = 0;
  /// The alias's context (lent), or null.
  virtual IUnknown* getAliasContext() const = 0;

 protected:
  ~IComponentAlias() = default;
};
