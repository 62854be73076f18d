#pragma once
// Decides whether a file or folder takes part in an operation.

#include "platform/text/iunknown.h"

class IUrl;

class IFileFilter : public IUnknown {
 public:
  static constexpr UID iid{0xE87EEFD2, 0xE062, 0x4CE5, 0x98, 0x83, 0xC1, 0xA2, 0x6E, 0xEA, 0xE4, 0x3D};

  /// True when the file or folder of url (lent) is wanted.
  virtual bool matches(const IUrl& url) = 0;

 protected:
  ~IFileFilter() = default;
};
