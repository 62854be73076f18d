#pragma once

#include <cstdint>

class IVisualStyle;

/// Where a level meter puts its strips and labels, and the colours of its
/// reduction bar and loudness marker, read from the view's style for a
/// client size and a number of shown channels.
struct MeterLayout {
  /// Between a vertical meter's tick ends and its labels.
  static constexpr int32_t kLabelGap = 4;

  bool vertical = false;
  bool textLeft = false;
  int32_t textOffset = 0;
  int32_t scaleSize = 0;
  int32_t stripGap = 0;
  int32_t stripSize = 0;
  int32_t paddingLeft = 0;
  int32_t paddingTop = 0;
  int32_t paddingRight = 0;
  int32_t paddingBottom = 0;
  int32_t peakHoldWidth = 1;
  int32_t reductionFrame = 0;
  int32_t reductionWidth = 0;
  int32_t reductionOffset = 0;
  uint32_t reductionColor = 0xFF0000FFu;
  uint32_t reductionFrameColor = 0xFF000000u;
  uint32_t lufsColor = 0xFFFFFFFFu;

  /// Reads the layout of a width x height meter showing channels strips
  /// (style lent; null gives the defaults). The label extent (the default
  /// scale size) is the width of "-00" in "textfont" and kLabelGap for a
  /// vertical meter,
  /// the font size for a horizontal one; the strip size is the cross size
  /// less the scale (when the labels are beside the bars) and the paddings
  /// across, shared between two channels less the gap.
  void read(const IVisualStyle* style, int32_t width, int32_t height, int32_t channels);
};
