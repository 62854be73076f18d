#pragma once

#include "platform/text/iunknown.h"

/// Counts the curve displays that show a DSP component: a component tells
/// its views of curve changes only while at least one is counted.
class IViewCounter : public IUnknown {
 public:
  static constexpr UID iid{0x283F91A0, 0xB2EB, 0x4F33, 0x99, 0x7E, 0xBC, 0xAA, 0xA4, 0x11, 0x23, 0x48};

  /// One more display shows the component (view is lent for the call and
  /// not kept).
  virtual void addView(IUnknown* view) = 0;
  /// One display fewer; a count that is already 0 stays 0.
  virtual void removeView(IUnknown* view) = 0;

 protected:
  ~IViewCounter() = default;
};
