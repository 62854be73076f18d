#pragma once
// The resources of a package, found by identifier.

#include "platform/text/iunknown.h"

class IPackageInfo : public IUnknown {
 public:
  static constexpr UID iid{0x17E8C86D, 0x26FF, 0x40E6, 0x90, 0x8F, 0xAC, 0x69, 0x73, 0xDA, 0x2C, 0xC6};

  /// The object of the first resource whose identifier is byte-equal to id
  /// (null counts as empty); lent. Null when none matches.
  virtual IUnknown* findResource(const char* id) = 0;

 protected:
  ~IPackageInfo() = default;
};
