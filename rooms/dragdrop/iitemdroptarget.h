#pragma once

#include <cstdint>

#include "platform/gui/views/idragsession.h"
#include "platform/text/iunknown.h"

class Variant;

/// Asked by a list of speakers whether a drag may land on one of its rows.
class IItemDropTarget : public IUnknown {
 public:
  static constexpr UID iid{0xD6711695, 0xB75D, 0x4BFC, 0x83, 0xC7, 0x08, 0xCE, 0xA0, 0x5C, 0x92, 0x70};

  /// itemIndex: the row (an integer value; anything else means -1).
  /// result: left as it is when already set (not kNone); otherwise stays
  /// kNone when the drop may land on the row, and becomes kNotOnItem when
  /// it may not. True.
  virtual bool canDropOnItem(const Variant& itemIndex, DropResult& result) = 0;

 protected:
  ~IItemDropTarget() = default;
};
