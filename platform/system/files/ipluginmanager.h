#pragma once
// The plug-in manager of the system library: objects made by class UID for
// an interface UID. Libraries enter the classes they provide with their
// factories.

#include "platform/text/iunknown.h"

class IPlugInManager : public IUnknown {
 public:
  static constexpr UID iid{0x7B2E90D4, 0x5C18, 0x4F3A, 0x96, 0x0B, 0xD8, 0x41, 0x2A, 0x7C, 0xE5, 0x36};

  /// Makes a new object of classId (count 1 for the caller) and hands out its
  /// interfaceId through *out. A class that nobody entered, a failed factory
  /// or an object without the interface: kNoInterface and *out null.
  [[nodiscard]] virtual tresult createInstance(const UID& classId, const UID& interfaceId, void** out) = 0;

 protected:
  ~IPlugInManager() = default;
};
