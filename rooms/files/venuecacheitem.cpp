/*
 * Stores a venue's summary as four attributes and reads them back, checking kind and range on the
 * way in, so that odd values in a cache file become usable ones instead of a failed load.
 */
#include "rooms/files/venuecacheitem.h"

#include <algorithm>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"

DEFINE_CLASS(VenueCacheItem, Object, "VenueCacheItem");

namespace {

void readCount(const Attributes& a, const char* key, int32_t& out) {
  Variant v;
  if (!a.getAttribute(v, CString(key))) return;
  int64_t n = v.isNumeric() ? v.asInt64() : 0;
  // The clamp works on 64 bits before the cast, so a stored 5000000000 becomes 1000000 instead of
  // wrapping, and -3 becomes 0.
  out = static_cast<int32_t>(std::clamp<int64_t>(n, 0, VenueCacheItem::kMaxCount));
}

void readText(const Attributes& a, const char* key, String& out) {
  Variant v;
  if (!a.getAttribute(v, CString(key))) return;
  out = v.isString() ? v.asString() : String();
}

}  // namespace

bool VenueCacheItem::save(Storage& storage) const {
  Attributes& a = storage.getAttributes();
  a.setAttribute(CString("numGroups"), Variant(numGroups), 0);
  a.setAttribute(CString("numSpeakers"), Variant(numSpeakers), 0);
  a.setString("name", name);
  a.setString("id", id);
  return true;
}

bool VenueCacheItem::load(const Storage& storage) {
  const Attributes& a = storage.getAttributes();
  readCount(a, "numGroups", numGroups);
  readCount(a, "numSpeakers", numSpeakers);
  readText(a, "name", name);
  readText(a, "id", id);
  return true;
}
