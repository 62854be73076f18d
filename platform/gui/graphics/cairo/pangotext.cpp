/*
 * Lays out, measures and shortens text with pango. createLayout turns a Font and a string into a
 * layout and is what PangoLayoutCache calls for a text it does not hold; measure asks that cache
 * for a layout on a small context of its own, and shorten measures repeatedly to find where to
 * cut.
 */
#include "platform/gui/graphics/cairo/pangotext.h"

#include <cmath>
#include <vector>

#include "platform/gui/graphics/cairo/pangolayoutcache.h"
#include "platform/gui/graphics/safenumber.h"

namespace {

// Valid UTF-8 only: pango refuses anything else, so bad bytes become '?'.
std::string validText(std::string_view text) {
  std::string s(text);
  // On failure end points at the first bad byte, and each pass replaces that one byte, so the loop
  // ends and the length stays the same. A lone 0xFF between a and b gives a?b; a zero byte is
  // replaced too.
  const char* end = nullptr;
  while (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), &end)) s[static_cast<size_t>(end - s.data())] = '?';
  return s;
}

}  // namespace

PangoLayout* PangoText::createLayout(cairo_t* cr, std::string_view text, const Font& font, double wrapWidth) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.faceName.empty() ? kDefaultFace : font.faceName.c_str());
  // A size that is not finite, not above 0, or 1000 and more gives way to the default.
  double size = std::isfinite(font.size) && font.size > 0 && font.size < 1000 ? font.size : kDefaultSize;
  // An absolute size is in device units rather than points, so no screen resolution enters: 12
  // becomes 12 * 1024 = 12288.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  if (font.style & Font::kBold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  if (font.style & Font::kItalic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (font.style & Font::kUnderline) {
    PangoAttrList* attributes = pango_attr_list_new();
    // A new attribute spans the whole text, and the list takes ownership of it.
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  // At 0 or less no width is set and lines break only where the text itself does. Otherwise they
  // break between words, and inside a word only when it does not fit on a line.
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(safeCoordinate(wrapWidth) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  std::string valid = validText(text);
  pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  return layout;
}

cairo_t* PangoText::measuringContext() {
  struct Context {
    // One pixel is enough, since only the context's matrix and font options affect measuring. The
    // surface is declared first because cr is created from it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Context() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Context context;
  return context.cr;
}

void PangoText::measure(Rect& out, std::string_view text, const Font& font) {
  PangoLayout* layout = PangoLayoutCache::forThread().layoutFor(measuringContext(), text, font);
  PangoRectangle logical{};
  if (layout) {
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
  }
  // Rounded up so the text fits the rectangle: a width of 40.2 gives 41. Without a layout both
  // sizes are 0.
  out = Rect{0, 0, static_cast<int32_t>(std::ceil(static_cast<double>(logical.width) / PANGO_SCALE)),
             static_cast<int32_t>(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE))};
}

void PangoText::shorten(std::string& text, int32_t width, const Font& font) {
  Rect r;
  measure(r, text, font);
  // A text that fits is left exactly as it was, bad bytes included.
  if (r.getWidth() <= width) return;
  static constexpr const char* kEllipsis = "\xE2\x80\xA6";
  std::string valid = validText(text);
  // Where each character starts, and the end: a prefix of k characters is
  // valid.substr(0, starts[k]), so the text is only cut between characters.
  std::vector<size_t> starts;
  for (const char* p = valid.c_str(); *p; p = g_utf8_next_char(p))
    starts.push_back(static_cast<size_t>(p - valid.c_str()));
  starts.push_back(valid.size());
  // The longest prefix that fits with the ellipsis (widths grow with the
  // prefix, so a binary search finds it); none at all when not even the
  // ellipsis fits.
  auto fits = [&](size_t k) {
    measure(r, valid.substr(0, starts[k]) + kEllipsis, font);
    return r.getWidth() <= width;
  };
  std::string best;
  if (fits(0)) {
    // With n characters starts has n + 1 entries, so hi is n - 1: the full text is already too
    // wide without the ellipsis. Five characters give hi = 4.
    size_t lo = 0, hi = starts.size() - 2;
    while (lo < hi) {
      // Rounds up so that each step makes progress. With lo = 3 and hi = 4, rounding down would
      // try 3 again and again without end.
      size_t mid = (lo + hi + 1) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    best = valid.substr(0, starts[lo]) + kEllipsis;
  }
  text = best;
}
