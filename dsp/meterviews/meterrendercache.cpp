/*
 * Keeps finished meter renderings in a list that find searches from the newest to the oldest. A
 * hit does not move its entry, so age since add, not use, decides what is dropped.
 */
#include "dsp/meterviews/meterrendercache.h"

#include <utility>

#include "core/object/classregistry.h"

namespace {

MeterRenderCache* makeKeptCache() {
  auto cache = makeObject<MeterRenderCache>();
  ClassRegistry::instance().keepUntilExit(ObjectReference<IUnknown>(cache->asUnknown()));
  return cache.get();  // lent: the registry keeps it
}

}  // namespace

MeterRenderCache& MeterRenderCache::displayCache() {
  static MeterRenderCache* cache = makeKeptCache();
  return *cache;
}

MeterRenderCache& MeterRenderCache::scaleCache() {
  static MeterRenderCache* cache = makeKeptCache();
  return *cache;
}

const MeterRenderCache::Entry* MeterRenderCache::find(const std::string& key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

void MeterRenderCache::add(Entry entry) {
  // Added before trimming: a seventeenth entry briefly makes 17, then the one at the back goes.
  entries_.push_front(std::move(entry));
  while (count() > kMaxEntries) entries_.pop_back();
}
