#pragma once
// The look of a view read from its style by name, with a default for every
// name the style lacks (or for a view without a style).

#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/views/ivisualstyle.h"

class VisualStyle {
 public:
  /// Reads style (lent; null: every read gives its default).
  explicit VisualStyle(const IVisualStyle* style) : style_(style) {}

  /// "backcolor", default opaque white.
  uint32_t getBackColor() const { return getColor("backcolor", 0xFFFFFFFFu); }
  /// "textcolor", default opaque black.
  uint32_t getTextColor() const { return getColor("textcolor", 0xFF000000u); }
  Brush getBackBrush() const { return Brush(getBackColor()); }
  Brush getTextBrush() const { return Brush(getTextColor()); }
  /// "textfont", default the process-wide default font.
  Font getTextFont() const;

  uint32_t getColor(const char* name, uint32_t defaultColor) const {
    return style_ ? style_->getColor(name, defaultColor) : defaultColor;
  }
  Font getFont(const char* name, const Font& defaultFont) const {
    return style_ ? style_->getFont(name, defaultFont) : defaultFont;
  }
  float getMetric(const char* name, float defaultValue) const {
    return style_ ? style_->getMetric(name, defaultValue) : defaultValue;
  }
  /// Lent; null when none.
  IImage* getImage(const char* name) const { return style_ ? style_->getImage(name) : nullptr; }

 private:
  const IVisualStyle* style_;
};
