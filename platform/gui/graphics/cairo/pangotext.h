#pragma once
// Text layout through pango for the cairo ports and the graphics helper.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <string_view>

#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class PangoText {
 public:
  /// The face used for an empty face name.
  static constexpr const char* kDefaultFace = "DejaVu Sans";
  /// The size used for a size that is not a finite number above 0.
  static constexpr float kDefaultSize = 12.f;

  /// A layout of text in font on cr (the caller unrefs it). wrapWidth > 0
  /// wraps at words to that width (view units).
  static PangoLayout* createLayout(cairo_t* cr, std::string_view text, const Font& font, double wrapWidth = 0);
  /// The logical size of text in font, view units, rounded up (layouts
  /// come from the thread's PangoLayoutCache).
  static void measure(Rect& out, std::string_view text, const Font& font);
  /// See IGraphicsHelper::shortenText.
  static void shorten(std::string& text, int32_t width, const Font& font);

 private:
  /// A context for measuring only (one per thread).
  static cairo_t* measuringContext();
};
