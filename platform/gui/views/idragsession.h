#pragma once
// The GUI library's drag object: what is dragged, with which input device,
// and what the drop target answers.

#include <cstdint>

#include "platform/text/iunknown.h"

/// What a drop would do, as the drop target tells the drag object.
enum class DropResult : int32_t {
  kNone = 0,         ///< nothing may be dropped here
  kCopy = 1,         ///< what a new drag object says until a target answers
  kNotOnItem = 3,    ///< an item list's row refuses what is dragged
  kTargetPlaces = 4  ///< the target takes the items and places them itself
};

class IDragSession : public IUnknown {
 public:
  static constexpr UID iid{0x4B83D1E6, 0x0A57, 0x4F2C, 0x9E, 0x61, 0xC2, 0x0D, 0x78, 0x35, 0xAF, 0x19};

  /// 1 touch, 3 mouse (the MouseEvent devices).
  virtual int32_t getInputDevice() const = 0;
  /// What a drop would do (see DropResult).
  virtual DropResult getDropResult() const = 0;
  virtual void setDropResult(DropResult result) = 0;
  virtual int32_t countItems() const = 0;
  /// The dragged item at index, lent; null outside 0..count-1.
  virtual IUnknown* getItem(int32_t index) const = 0;

 protected:
  ~IDragSession() = default;
};
