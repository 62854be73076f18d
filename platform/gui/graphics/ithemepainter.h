#pragma once
// The painter of a theme: icons and standard controls in the theme's look.

#include <cstdint>

#include "platform/guivalues/rect.h"

class IGraphics;
class IImage;

class IThemePainter {
 public:
  /// Check box states and looks.
  enum CheckBoxState : int32_t { kUnchecked = 2, kChecked = 3 };
  enum Look : int32_t { kEnabled = 0, kDisabled = 3 };
  /// Metric ids.
  enum Metric : int32_t { kCheckBoxSize = 5 };
  /// Icon options: kIconScaled scales the icon into the rectangle; else it
  /// keeps its size (shrunk only when larger), centred.
  enum IconOptions : int32_t { kIconScaled = 1 };

  /// Draws image into rect at opacity (0..1). Both pointers lent.
  virtual void drawIcon(IGraphics* graphics, IImage* image, const Rect& rect, int32_t iconOptions,
                        float opacity) const = 0;
  /// A check box filling rect.
  virtual void drawCheckBox(IGraphics* graphics, const Rect& rect, int32_t state, int32_t look) const = 0;
  /// The metric's value in view units; 0 for an unknown id.
  virtual int32_t getMetric(int32_t id) const = 0;

 protected:
  ~IThemePainter() = default;
};
