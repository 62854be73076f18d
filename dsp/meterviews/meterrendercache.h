#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "dsp/meterviews/meterlayout.h"
#include "platform/gui/iimage.h"

/// Renderings of level meters shared by every meter of the same size and
/// look: at most 16 entries, the newest in front, the oldest dropped (and
/// its images released) when a seventeenth comes. The key text names
/// everything the rendering paints.
///
/// Two process-wide caches (displays and scales) are made on first use and
/// kept by the class registry until exit, which releases them with their
/// images. Holds one reference to each image of its entries. GUI thread
/// only.
class MeterRenderCache : public Object {
 public:
  static constexpr int32_t kMaxEntries = 16;

  struct Entry {
    std::string key;
    ObjectReference<IImage> first;   ///< the band bitmap, or the scale's bitmap
    ObjectReference<IImage> second;  ///< the background bitmap
    MeterLayout layout;
    /// The style images the key names by address: held, so that no other
    /// image can take an address while the key names it.
    std::vector<ObjectReference<IImage>> sources;
  };

  /// The renderings of LevelMeterDisplay (lent; lives until exit).
  static MeterRenderCache& displayCache();
  /// The renderings of LevelMeterScale (lent; lives until exit).
  static MeterRenderCache& scaleCache();

  /// The entry of key, lent until the cache changes; null when none.
  const Entry* find(const std::string& key) const;
  /// Puts entry in front; drops the oldest beyond kMaxEntries.
  void add(Entry entry);
  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  /// Drops every entry.
  void clear() { entries_.clear(); }

 private:
  std::list<Entry> entries_;
};
