#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "params/curves/iscalemarks.h"
#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class IGraphics;
class IVisualStyle;

/// The look of a level meter's dB scale, read from a view's style, and the
/// painter of its ticks and labels. Marks come from an IScaleMarks source
/// (kind 1 every whole dB, 2 fine marks, 3 labelled marks); a mark whose
/// value is 0 dB is drawn in the highlight colours.
///
/// Holds one reference to its mark source. Painting without a source draws
/// nothing.
class ScaleStyle {
 public:
  enum Orientation : int32_t { kHorizontal = 1, kVertical = 2 };

  /// Every field at its default: light grey ticks and text, no offsets or
  /// paddings, full text, the process font, no source.
  ScaleStyle();

  /// Reads "scale.tickcolor", "scale.textcolor", "scale.hilitetick",
  /// "scale.hilitetext", "scale.textvoffset", "scale.texthoffset", the four
  /// "scalepadding.*", "scale.reducedtext" and "textfont" from style (lent;
  /// null reads nothing), each with the current value as its default (the
  /// highlight colours default to the tick and text colour read just before).
  void read(const IVisualStyle* style);

  /// Ticks across rect for the finest kind (1, 2, then 3) whose marks are
  /// more than 5 pixels apart; with kind 1 also the kind 2 marks at width 2.
  /// Ticks closer than 6 pixels to the one drawn before are left out.
  void paintTicks(IGraphics& port, const Rect& rect, int32_t orientation) const;
  /// The marks of kind at pen width; false (nothing drawn) when the kind has
  /// no marks or they are less than 6 pixels apart.
  bool paintMarks(IGraphics& port, const Rect& rect, int32_t orientation, int32_t kind, float width) const;
  /// The labels of kind 2 (or 3 when those lie too close for bandLength) in
  /// band less the paddings, shifted into it, without overlaps (side by
  /// side, a space apart; those that do not fit are left out); every
  /// second one with reduced text.
  void paintLabels(IGraphics& port, const Rect& band, int32_t bandLength, int32_t orientation) const;

  /// source: retained (null removes it).
  void setMarkSource(IScaleMarks* source) { source_.assign(source); }
  IScaleMarks* getMarkSource() const { return source_.get(); }
  /// Replaces the alpha byte of the four colours by alpha.
  void setColorAlpha(uint32_t alpha);

  uint32_t tickColor;
  uint32_t textColor;
  uint32_t hiliteTickColor;
  uint32_t hiliteTextColor;
  int32_t textVOffset = 0;
  int32_t textHOffset = 0;
  int32_t paddingLeft = 0;
  int32_t paddingTop = 0;
  int32_t paddingRight = 0;
  int32_t paddingBottom = 0;
  bool reducedText = false;
  Font font;

 private:
  void drawMarks(IGraphics& port, const Rect& rect, int32_t orientation, int32_t kind, int32_t count,
                 float width) const;

  ObjectReference<IScaleMarks> source_;
};
