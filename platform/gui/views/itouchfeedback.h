#pragma once
// The GUI library's touch feedback: a mark that follows a finger on a view.
// Made through the plug-in manager with kClassId for iid.

#include <cstdint>

#include "platform/guivalues/point.h"
#include "platform/text/iunknown.h"

class INativeView;

class ITouchFeedback : public IUnknown {
 public:
  static constexpr UID iid{0x2A38F2E9, 0x2AD2, 0x4C3F, 0x9C, 0x46, 0xA6, 0xDD, 0xE5, 0xBF, 0x5A, 0xE6};
  static constexpr UID kClassId = iid;

  /// Shows the feedback on view (lent: the view outlives it).
  virtual void attach(INativeView* view) = 0;
  /// Moves it to p (screen coordinates) with the mouse handler's flags.
  virtual void update(Point p, uint32_t flags) = 0;

 protected:
  ~ITouchFeedback() = default;
};
