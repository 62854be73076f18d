#pragma once

#include "platform/text/iunknown.h"

class IMenu;

/// Where a component adds its entries to a context menu opened for it (a
/// view that shows the component forwards the request here). A plain
/// component has none and answers kNotImplemented.
class IContextMenuHandler : public IUnknown {
 public:
  static constexpr UID iid{0xBAE9709A, 0xAF57, 0x439B, 0x98, 0x09, 0x8E, 0x98, 0x08, 0x46, 0x8D, 0xA2};
  /// Appends the component's entries to menu (lent for the call). kResultOk
  /// when it added them; kNotImplemented when it has none to offer;
  /// kInvalidArgument for a null menu.
  virtual tresult appendContextMenu(IMenu* menu) = 0;

 protected:
  ~IContextMenuHandler() = default;
};
