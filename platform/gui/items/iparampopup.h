#pragma once
// The GUI library's popup for a parameter: a menu of the parameter's values
// shown under a cell. Made through the plug-in manager with kClassId.

#include <cstdint>

#include "platform/guivalues/point.h"
#include "platform/text/iunknown.h"

class INativeView;

class IParamPopup : public IUnknown {
 public:
  static constexpr UID iid{0x5E35098C, 0x1335, 0x4C17, 0x8C, 0x1A, 0x5C, 0x8B, 0x50, 0x77, 0xAD, 0xA2};
  static constexpr UID kClassId{0xFCDB7599, 0x685E, 0x4E20, 0x9C, 0x7B, 0x4C, 0xC2, 0x1A, 0x2B, 0xDE, 0x00};

  /// The theme to draw with (lent) and an option word.
  virtual void setTheme(IUnknown* theme) = 0;
  virtual void setOption(int32_t option) = 0;
  /// Shows the values of parameter (lent) at where (view coordinates of
  /// view) within maxWidth x maxHeight, in the named menu style; true when
  /// shown.
  virtual bool show(IUnknown* parameter, INativeView* view, Point where, int32_t maxWidth, int32_t maxHeight,
                    const char* menuStyle) = 0;

 protected:
  ~IParamPopup() = default;
};
