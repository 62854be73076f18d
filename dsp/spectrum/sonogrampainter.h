#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "dsp/spectrum/spectrumpainter.h"
#include "dsp/spectrum/waterfallcolormap.h"
#include "platform/gui/graphics/ibitmap.h"

struct BitmapData;

/// The spectrum painter with three waterfall styles: each new frame becomes
/// one strip of colour in a bitmap, and the older strips move away by one
/// line step per frame. Style 7 adds rows at the bottom and moves them up
/// (frequency across, logarithmic); style 8 adds columns at the right and
/// moves them left (frequency up, linear); style 9 is style 7 with each
/// level raised by 3 dB per octave. Colours come from a WaterfallColorMap
/// over the level range; a TimeCurve labels the time axis in seconds back
/// from the newest line. Styles 0 to 6 paint as the spectrum painter.
///
/// The waterfall bitmap is made again (filled with the background colour)
/// by every setRect, and so by every paintGrid of a waterfall style. A
/// strip is written through the bitmap's pixel access (blue, green, red
/// bytes); a bitmap without it is shown unchanged, a failed lock shows
/// nothing for that frame.
///
/// Owns the waterfall bitmap and the time curve; holds one reference to the
/// colour map. GUI thread only.
class SonogramPainter : public SpectrumPainter {
 public:
  class TimeCurve;

  /// An empty rectangle, a new colour map and time curve, line step 1.
  SonogramPainter();
  ~SonogramPainter() override;

  /// Stores the rectangle; for a waterfall the time span follows its height
  /// (width for style 8); makes the waterfall bitmap again and paints the
  /// background into it (for LED bars that builds the segment bitmaps).
  void setRect(const Rect& rect) override;
  /// A waterfall style scrolls the bitmap by one line step and writes the
  /// frame as the new strip, then draws the bitmap; other styles as the
  /// spectrum painter.
  void paint(IGraphics& port, const SpectrumFrame& frame) override;
  /// For a waterfall: the grid without the label rows (which clears the
  /// waterfall); other styles as the spectrum painter.
  void paintGrid(IGraphics& port) override;
  /// The colour map's style, the spectrum painter's, "timeCurve.appendUnits"
  /// and, for a waterfall, "wf.text", "wf.grid" and "wf.fine".
  void readStyle(const IVisualStyle* style) override;
  /// The spectrum painter's configuration, then the waterfall's axes, the
  /// time span and the colour map's range.
  void setConfig(const SpectrumSettings& settings) override;

  /// Draws the waterfall bitmap as it is (a waterfall style), or paints frame
  /// as the spectrum painter.
  void repaint(IGraphics& port, const SpectrumFrame& frame);

  /// The logical pixels the waterfall moves per frame (at least 1).
  void setLineStep(int32_t step);
  int32_t getLineStep() const { return lineStep_; }
  bool isTimeVertical() const { return timeVertical_; }
  float getSecondsPerLine() const { return secondsPerLine_; }
  float getTiltPerPixel() const { return tiltPerPixel_; }
  /// Lent.
  WaterfallColorMap& getColorMap() const { return *colorMap_; }
  TimeCurve& getTimeCurve() const { return *timeCurve_; }
  /// Lent; null until the first setRect.
  IBitmap* getWaterfallBitmap() const { return waterfall_.get(); }

 private:
  bool isWaterfall() const { return style_ >= 7 && style_ <= 9; }
  void makeWaterfall();
  void updateTilt();
  /// Writes frame as the new strip into the locked pixels of the waterfall.
  void writeStrip(const SpectrumFrame& frame, const BitmapData& data) const;

  ObjectReference<WaterfallColorMap> colorMap_;
  ObjectReference<IBitmap> waterfall_;
  ObjectReference<TimeCurve> timeCurve_;
  float secondsPerLine_ = 0.01161f;
  int32_t lineStep_ = 1;
  bool timeVertical_ = true;
  float tiltPerPixel_ = 0.f;
};
