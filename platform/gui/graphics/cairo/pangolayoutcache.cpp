#include "platform/gui/graphics/cairo/pangolayoutcache.h"

#include <cstring>

#include "platform/gui/graphics/cairo/pangotext.h"

namespace {

template <typename T>
void appendBytes(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

/// What decides the layout's shapes, text last.
std::string keyOf(cairo_t* cr, std::string_view text, const Font& font, double wrapWidth, PangoAlignment alignment) {
  std::string key;
  key.reserve(64 + font.faceName.size() + text.size());
  // Pango hints for the matrix's scale and turn, never for its translation.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  appendBytes(key, m.xx);
  appendBytes(key, m.yx);
  appendBytes(key, m.xy);
  appendBytes(key, m.yy);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  appendBytes(key, cairo_font_options_hash(options));
  cairo_font_options_destroy(options);
  appendBytes(key, font.size);
  appendBytes(key, font.style);
  appendBytes(key, wrapWidth);
  appendBytes(key, static_cast<int32_t>(alignment));
  appendBytes(key, font.faceName.size());
  key += font.faceName;
  key += text;
  return key;
}

}  // namespace

PangoLayoutCache::PangoLayoutCache(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

PangoLayoutCache::~PangoLayoutCache() { clear(); }

PangoLayoutCache& PangoLayoutCache::forThread() {
  thread_local PangoLayoutCache cache;
  return cache;
}

void PangoLayoutCache::clear() {
  index_.clear();
  for (Entry& e : entries_) g_object_unref(e.layout);
  entries_.clear();
}

PangoLayout* PangoLayoutCache::layoutFor(cairo_t* cr, std::string_view text, const Font& font, double wrapWidth,
                                         PangoAlignment alignment) {
  if (!cr) return nullptr;
  auto make = [&] {
    PangoLayout* layout = PangoText::createLayout(cr, text, font, wrapWidth);
    if (layout) {
      ++made_;
      pango_layout_set_alignment(layout, alignment);
    }
    return layout;
  };
  if (text.size() > kMaxTextBytes) return make();
  std::string key = keyOf(cr, text, font, wrapWidth, alignment);
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    // Made for a context of the same scale and font options (the key):
    // right for cr as it is. Updating it from cr would mark its context
    // changed every time and so shape it again.
    return PANGO_LAYOUT(g_object_ref(found->second->layout));
  }
  PangoLayout* layout = make();
  if (!layout) return nullptr;
  entries_.push_front(Entry{std::move(key), PANGO_LAYOUT(g_object_ref(layout))});
  index_.emplace(std::string_view(entries_.front().key), entries_.begin());
  while (entries_.size() > capacity_) {
    index_.erase(std::string_view(entries_.back().key));
    g_object_unref(entries_.back().layout);
    entries_.pop_back();
  }
  return layout;
}
