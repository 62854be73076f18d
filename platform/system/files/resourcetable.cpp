/*
 * Looks resources up by scanning one installed array from the front. The pointer and the count
 * change together, and a null table goes with count 0, so the scans never read through null.
 */
#include "platform/system/files/resourcetable.h"

#include <cstddef>

namespace {
const EmbeddedResource* gTable = nullptr;
size_t gCount = 0;
}  // namespace

void ResourceTable::install(const EmbeddedResource* table, int32_t count) {
  gTable = count > 0 ? table : nullptr;
  gCount = gTable ? static_cast<size_t>(count) : 0;
}

const EmbeddedResource* ResourceTable::find(std::string_view name) {
  for (size_t i = 0; i < gCount; ++i)
    if (name == gTable[i].name) return &gTable[i];
  return nullptr;
}

bool ResourceTable::hasFolder(std::string_view name) {
  if (name.empty()) return gCount > 0;
  for (size_t i = 0; i < gCount; ++i) {
    std::string_view r = gTable[i].name;
    // The '/' test keeps "them" from matching "theme/logo.png"; the size test must come first so
    // that the index stays inside r.
    if (r.size() > name.size() && r.starts_with(name) && r[name.size()] == '/') return true;
  }
  return false;
}

int32_t ResourceTable::count() { return static_cast<int32_t>(gCount); }

const EmbeddedResource* ResourceTable::at(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= gCount) return nullptr;
  return &gTable[index];
}
