#pragma once
// Text layouts kept from one use to the next: laying a string out (shaping
// it) costs far more than drawing it, and a window draws the same labels
// frame after frame. A layout is found again by its text, font, wrap width
// and alignment and by what of the cairo context changes its shapes (the
// scale of its matrix and its target's font options), so a changed font or
// scale gets a layout of its own. The least recently used goes once more
// than the capacity are kept; texts longer than kMaxTextBytes are laid out
// each time and not kept, so the memory held stays bounded.
//
// Holds one reference to each layout kept and lets them go when it dies.
// One per thread (pango's layouts are not shared between threads).

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gui/graphics/font.h"

class PangoLayoutCache {
 public:
  static constexpr size_t kCapacity = 256;
  static constexpr size_t kMaxTextBytes = 1024;

  explicit PangoLayoutCache(size_t capacity = kCapacity);
  ~PangoLayoutCache();
  PangoLayoutCache(const PangoLayoutCache&) = delete;
  PangoLayoutCache& operator=(const PangoLayoutCache&) = delete;

  /// The cache of the calling thread.
  static PangoLayoutCache& forThread();

  /// A layout of text in font for cr (see PangoText::createLayout for
  /// wrapWidth), aligned as alignment, made for a context of cr's scale
  /// and font options: a new reference the caller unrefs. The caller changes nothing in it (it may
  /// be handed out again). Null only when pango cannot make one.
  PangoLayout* layoutFor(cairo_t* cr, std::string_view text, const Font& font, double wrapWidth = 0,
                         PangoAlignment alignment = PANGO_ALIGN_LEFT);

  /// Layouts kept now.
  size_t size() const { return entries_.size(); }
  /// Layouts made so far (each one shaping of its text).
  int64_t countMade() const { return made_; }
  /// Lets every kept layout go.
  void clear();

 private:
  struct Entry {
    std::string key;
    PangoLayout* layout;  // one reference
  };

  size_t capacity_;
  std::list<Entry> entries_;                                                // the most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // keys point into entries_
  int64_t made_ = 0;
};
