#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "core/text/string.h"

/// The summary of a venue that its cache file holds, so that the list of
/// venues is built without reading every venue file: its name, identifier,
/// placed speakers and rooms. Plain values; GUI thread only.
class VenueCacheItem : public Object {
  DECLARE_CLASS(VenueCacheItem, Object)
 public:
  VenueCacheItem() = default;
  VenueCacheItem(const VenueCacheItem& other) = default;

  String name;
  String id;
  int32_t numSpeakers = 0;
  int32_t numGroups = 0;

  /// "numGroups", "numSpeakers", "name", "id". True.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Each key that is there: counts from integers or truncated doubles
  /// (clamped to 0..kMaxCount), texts from strings (another kind gives an
  /// empty text); missing keys leave the field alone. True.
  [[nodiscard]] bool load(const Storage& storage) override;

  static constexpr int64_t kMaxCount = 1000000;
};
