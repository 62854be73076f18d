#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "dsp/displays/dbaxis.h"
#include "dsp/spectrum/frequencyaxis.h"
#include "dsp/styles/graphstyle.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/iimage.h"

class IGraphics;
class IVisualStyle;
struct BandTable;
struct SpectrumFrame;
struct SpectrumSettings;

/// Draws one frame of a spectrum analyser into its rectangle, in one of
/// seven styles: bars over the octave, third-octave, tenth-octave or
/// semitone bands (0 to 3, the semitone bars with a piano keyboard), LED
/// segment bars over the third-octave bands (4), equally spaced bins as
/// lines with peak and average traces (5) and one curve through the
/// averages (6); and its frequency and dB grid, axis labels, background and
/// overlay. It is the GraphStyle of its grid: the x marks come from its own
/// FrequencyAxis, the y marks from its own DbAxis.
///
/// Levels map to rows by the level range (levelMax at row 0), frequencies
/// to columns logarithmically over the frequency range. Drawing uses
/// coordinates local to the rectangle (0..W, 0..H), except the background,
/// which fills the rectangle itself.
///
/// Owns its two axes and the two LED segment bitmaps; holds one reference
/// to each of the background and overlay images. Frames are lent for a
/// paint. GUI thread only (the line styles share process-wide line batches).
class SpectrumPainter : public GraphStyle {
 public:
  /// The bands of the LED style: the third-octave table.
  static constexpr int32_t kLedBands = 31;

  /// All colours opaque black, style -1 (draws nothing), levels -84..0 dB,
  /// 20 Hz to 20 kHz, segment 1 dB, scale factor 1, the axes as the marks.
  explicit SpectrumPainter(const Rect& rect = Rect{});
  SpectrumPainter(const SpectrumPainter&) = delete;
  SpectrumPainter& operator=(const SpectrumPainter&) = delete;
  virtual ~SpectrumPainter();

  /// Stores the rectangle.
  virtual void setRect(const Rect& rect);
  /// Draws frame in the current style; nothing for style -1, a style whose
  /// band table is empty, or a frame without levels. A frame with more
  /// values than the style's band table draws the table's bands only.
  virtual void paint(IGraphics& port, const SpectrumFrame& frame);
  /// The x grid (not for LED bars) and the y grid (styles below 6 but LED
  /// bars), label-spaced in micro mode; the frame in the outline colour;
  /// with embeddedScale the labels.
  virtual void paintGrid(IGraphics& port);
  /// The piano keyboard of the semitone style, then the overlay image
  /// scaled over the rectangle.
  virtual void paintOverlay(IGraphics& port);
  /// Reads the colours, images and switches of the painter from style (lent;
  /// null reads nothing), then the GraphStyle attributes.
  virtual void readStyle(const IVisualStyle* style);
  /// Takes the style, the level range (unless the keep-level-mapping flag is
  /// set; the dB axis always takes it), the frequency range (a range that is
  /// not 0 < min < max, finite, keeps the old one), the segment size (kept
  /// within 0 < size <= 10; anything else is taken as 10 above, 1 below),
  /// and computes the tilt of the line styles.
  virtual void setConfig(const SpectrumSettings& settings);
  void setSampleRate(float rate) { sampleRate_ = rate; }

  /// The background: for LED bars the segment background (built first when
  /// missing), else the background image scaled into the rectangle, or the
  /// background colour (always for a waterfall).
  void paintBackground(IGraphics& port);
  /// The colour of the lines between n bars: black whose alpha fades with the
  /// bar width below the scaled-graphics threshold (191 at full strength).
  uint32_t separatorColor(int32_t bars) const;
  /// The colour of the lines between LED segments segmentHeight pixels high:
  /// black, fading below 8 pixels (191 from 8 up).
  static uint32_t segmentSeparatorColor(double segmentHeight);

  /// The row of level v, unclamped, and the column of frequency f.
  int32_t rowOf(float v) const;
  int32_t columnOf(float f) const { return columnOf(f, width()); }

  /// The pixels per unit of the segment and waterfall bitmaps. The owner sets
  /// it to its window's content scale; a value that is not above 0 counts as
  /// 1.
  void setScaleFactor(float scale);
  float getScaleFactor() const { return scaleFactor_; }

  int32_t getStyle() const { return style_; }
  bool isSonogram() const { return sonogram_; }
  float getLevelMin() const { return levelMin_; }
  float getLevelMax() const { return levelMax_; }
  float getLevelScale() const { return levelScale_; }
  float getMinFreq() const { return minFreq_; }
  float getMaxFreq() const { return maxFreq_; }
  float getLog2Min() const { return log2Min_; }
  float getLogScale() const { return logScale_; }
  float getTiltSlope() const { return tiltSlope_; }
  float getTiltOffset() const { return tiltOffset_; }
  float getSegmentSize() const { return segmentSize_; }
  float getSampleRate() const { return sampleRate_; }
  bool hasPeakLines() const { return peakLines_; }
  /// Lent; live as long as the painter.
  FrequencyAxis* getFrequencyAxis() const { return frequencyAxis_.get(); }
  DbAxis* getDbAxis() const { return dbAxis_.get(); }
  /// Lent; null until built.
  IBitmap* getSegmentOnBitmap() const { return segmentOn_.get(); }
  IBitmap* getSegmentBackgroundBitmap() const { return segmentBackground_.get(); }

  uint32_t frameColor;
  uint32_t fillColor;
  uint32_t altFillColor;
  uint32_t backgroundColor;
  uint32_t peakColor;
  uint32_t averageColor;
  uint32_t segmentOffColor;
  uint32_t segmentOffHighlightColor;
  uint32_t segmentOnColor;
  uint32_t segmentOnHighlightColor;
  uint32_t segmentAverageCurveColor;
  uint32_t whiteNoteTopColor;
  uint32_t whiteNoteMiddleColor;
  uint32_t whiteNoteBottomColor;
  uint32_t blackNoteTopColor;
  uint32_t blackNoteBottomColor;
  uint32_t curveColor;
  uint32_t sideColor;
  bool micro = false;  ///< label-spaced grids (the owner's compact mode)
  bool embeddedScale = false;
  bool equalWidthAndGap = false;
  int32_t scaledGraphicsThreshold = 500;
  float curvePenSize = 1.f;

 protected:
  int32_t width() const { return rect.getWidth(); }
  int32_t height() const { return rect.getHeight(); }
  int32_t clampedRowOf(float v) const;
  int32_t columnOf(float f, int32_t w) const;
  /// The frame's value count for a table style: bounded by the table.
  static int32_t boundedCount(const SpectrumFrame& frame, const BandTable& table);

  void paintBars(IGraphics& port, const SpectrumFrame& frame);
  void paintBarAverages(IGraphics& port, const SpectrumFrame& frame, const BandTable& table, int32_t n);
  void paintLeds(IGraphics& port, const SpectrumFrame& frame);
  void paintLines(IGraphics& port, const SpectrumFrame& frame);
  void paintAverageCurve(IGraphics& port, const SpectrumFrame& frame);
  void paintKeyboard(IGraphics& port, int32_t w, int32_t h) const;
  void buildSegmentBitmaps();
  void paintSegmentColumn(IBitmap* bitmap, uint32_t normal, uint32_t highlight, bool lit);

  ObjectReference<IImage> backgroundImage_;
  ObjectReference<IImage> overlayImage_;
  ObjectReference<IBitmap> segmentOn_;
  ObjectReference<IBitmap> segmentBackground_;
  ObjectReference<FrequencyAxis> frequencyAxis_;
  ObjectReference<DbAxis> dbAxis_;
  int32_t style_ = -1;
  bool sonogram_ = false;
  float levelMin_ = -84.f;
  float levelScale_ = -1.f / 84.f;
  float levelMax_ = 0.f;
  float minFreq_ = 20.f;
  float maxFreq_ = 20000.f;
  float log2Min_;
  float logScale_;
  float sampleRate_ = 44100.f;
  float tiltSlope_ = 0.f;
  float tiltOffset_ = 0.f;
  float segmentSize_ = 1.f;
  bool peakLines_ = false;
  float scaleFactor_ = 1.f;
};
