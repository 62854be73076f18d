#pragma once

#include <cstdint>
#include <string>

#include "core/object/objectreference.h"
#include "params/curves/iscalemarks.h"
#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class IGraphics;
class IVisualStyle;

/// The grid and labels of a curve or spectrum display, read from a view's
/// style and painted over a rectangle from two mark sources (x across, y
/// up; kind 0 the main marks, kind 1 finer ones). Grid lines go through the
/// shared LineBatch, one draw call per colour.
///
/// Holds one reference to each source; a part whose source is null paints
/// nothing.
class GraphStyle {
 public:
  enum LabelColumn : int32_t { kCentre = 0, kLeft = 1, kRight = 2 };

  /// Defaults: white text, grid, fine and outline lines in the text colour,
  /// the process font; rect and sources as given (sources retained).
  GraphStyle(const Rect& rect, IScaleMarks* xSource, IScaleMarks* ySource);

  /// Reads every attribute of the record from style (lent; null reads
  /// nothing) with the defaults above; then, when "opacity" is not exactly
  /// 1, the alpha of the fine, grid and text colours becomes opacity x 255
  /// (the outline keeps its own).
  void read(const IVisualStyle* style);

  /// Both grids (without label spacing), then both label sets.
  void paint(IGraphics& port) const;
  /// Vertical lines at the x marks: the finest kind whose marks are more
  /// than the tick distance apart (the label width with labelSpacing, else
  /// 6 pixels), its finer kind in the fine colour first.
  void paintXGrid(IGraphics& port, bool labelSpacing) const;
  /// Horizontal lines at the y marks, as paintXGrid (2 font sizes + 4 with
  /// labelSpacing); lines too close to the next one up are left out.
  void paintYGrid(IGraphics& port, bool labelSpacing) const;
  /// The x labels in a row at the bottom, each as wide as its text (at
  /// least the label width), left out where they would crowd or run past
  /// the right edge: never cut.
  void paintXLabels(IGraphics& port) const;
  /// The y labels in a column (labelColumn), shifted inside the rectangle by
  /// less than the shift tolerance, else left out; a label wider than the
  /// column grows to the left, within the rectangle, never cut.
  void paintYLabels(IGraphics& port) const;
  /// How wide text is in the label font (pixels, with one to spare).
  int32_t textWidth(const std::string& text) const;

  /// The mark sources, lent; either may be null.
  IScaleMarks* getXSource() const { return xSource_.get(); }
  IScaleMarks* getYSource() const { return ySource_.get(); }
  /// Replaces a source: the new one is retained, the old one released.
  void setXSource(IScaleMarks* source) { xSource_.assign(source); }
  void setYSource(IScaleMarks* source) { ySource_.assign(source); }

  uint32_t fineColor;
  uint32_t gridColor;
  uint32_t outlineColor;
  uint32_t textColor;
  Font font;
  int32_t labelWidthX = 30;
  int32_t labelWidthY = 30;
  int32_t labelSpacingX = 3;
  int32_t labelSpacingY = 3;
  int32_t labelMarginY = 0;
  int32_t labelShiftTolerance = 6;
  int32_t labelColumn = kLeft;
  int32_t tickDistance = -1;
  int32_t labelOffsetY = 2;
  int32_t labelOffsetX = 2;
  int32_t labelPaddingBottomX = 2;
  bool flipped = false;
  Rect rect;

 private:
  ObjectReference<IScaleMarks> xSource_;
  ObjectReference<IScaleMarks> ySource_;
};
