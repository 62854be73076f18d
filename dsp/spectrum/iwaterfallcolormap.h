#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

class IVisualStyle;

/// Turns a level into the colour of a waterfall pixel.
class IWaterfallColorMap : public IUnknown {
 public:
  static constexpr UID iid{0x078422F0, 0x19DC, 0x4E17, 0xBB, 0x11, 0xB8, 0xDD, 0x91, 0x77, 0x00, 0x95};

  /// The colour word (red in the lowest byte) of level, in dB.
  virtual void colorFor(uint32_t& color, float level) const = 0;
  /// The levels that map to the lowest and the highest colour.
  virtual void setRange(float min, float max) = 0;
  /// Reads the colours and the levels between them from style (lent; null
  /// reads nothing).
  virtual void readStyle(const IVisualStyle* style) = 0;

 protected:
  ~IWaterfallColorMap() = default;
};
