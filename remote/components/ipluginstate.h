#pragma once

#include "platform/text/iunknown.h"

class IAttributeList;

/// A wrapped object that saves and loads its state as attributes; a
/// component alias hands it the attribute list of its own load and save.
class IPlugInState : public IUnknown {
 public:
  static constexpr UID iid{0xF72BF2F2, 0x0927, 0x45FE, 0xA9, 0x92, 0x49, 0xA3, 0xCE, 0x0D, 0x53, 0x35};

  /// Reads the state from list (lent); kResultOk on success.
  virtual tresult loadState(IAttributeList& list) = 0;
  /// Writes the state into list (lent); kResultOk on success.
  virtual tresult saveState(IAttributeList& list) = 0;

 protected:
  ~IPlugInState() = default;
};
