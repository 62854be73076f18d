#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/graphics/color.h"
#include "platform/guivalues/rect.h"

class IGraphics;

/// The axes of a response display (the EQ curve, the crossover): a quiet
/// grid of thin low-contrast lines over a logarithmic frequency axis (1-2-5
/// lines labelled, the others fainter) and a level axis (a step that keeps
/// about six lines, 0 dB a little brighter), and their labels, each on a
/// backing of the background colour drawn after every line, so that no
/// line crosses a label. A level label sits just above its line at the left
/// edge, a frequency label just right of its line at the bottom edge.
///
/// Column x of a width-w view shows minFreq x (maxFreq / minFreq)^(x / w);
/// level L sits at row -2 + (1 - (L - minLevel) / (maxLevel - minLevel)) x
/// (h + 4), the mapping the displays draw their curves with.
///
/// Owns nothing but the boxes of the labels it drew last. GUI thread only.
class CurveGrid {
 public:
  /// The look of a display's axes.
  static constexpr uint32_t kBack = Color::make(0x11, 0x14, 0x18);
  static constexpr uint32_t kLine = Color::make(0x25, 0x2A, 0x31);
  static constexpr uint32_t kFineLine = Color::make(0x1B, 0x1F, 0x24);
  static constexpr uint32_t kZeroLine = Color::make(0x3D, 0x44, 0x4D);
  static constexpr uint32_t kText = Color::make(0x8B, 0x94, 0x9E);

  /// The ranges shown (a range that is not a positive finite span draws no
  /// lines of that axis).
  void setRange(float minFreq, float maxFreq, float minLevel, float maxLevel);
  /// Lines then labels into port over {0, 0, width, height}; remembers the
  /// label boxes.
  void paint(IGraphics& port, int32_t width, int32_t height);

  /// The column of frequency f and the row of level in a view of that size.
  float columnOf(float f, int32_t width) const;
  float rowOf(float level, int32_t height) const;
  /// The dB between two level lines for the current range.
  float levelStep() const;
  /// The label boxes (backing included) of the last paint.
  const std::vector<Rect>& labelBoxes() const { return boxes_; }
  /// Forgets the label boxes: a display drawing lines of its own with
  /// these colours begins a paint.
  void clearLabels() { boxes_.clear(); }
  /// Draws s in the text colour on a backing of the background colour
  /// whose box (the text and a small padding) has its left edge at left and
  /// its bottom at bottom, when the box lies within minLeft..width and
  /// below the top; true (the box joins labelBoxes) when it was drawn.
  bool paintLabel(IGraphics& port, const std::string& s, int32_t left, int32_t bottom, int32_t minLeft, int32_t width);

  uint32_t back = kBack;
  uint32_t line = kLine;
  uint32_t fineLine = kFineLine;
  uint32_t zeroLine = kZeroLine;
  uint32_t text = kText;
  float fontSize = 9.f;

 private:
  bool hasFrequencies() const;
  bool hasLevels() const;

  float minFreq_ = 20.f, maxFreq_ = 20000.f;
  float minLevel_ = -24.f, maxLevel_ = 24.f;
  std::vector<Rect> boxes_;
};
