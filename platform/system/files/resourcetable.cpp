#include "platform/system/files/resourcetable.h"

#include <cstddef>

// Defined by the generated source (embeddedresources.cpp), sorted by name.
extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;

const EmbeddedResource* ResourceTable::find(std::string_view name) {
  for (size_t i = 0; i < kEmbeddedResourceCount; ++i)
    if (name == kEmbeddedResources[i].name) return &kEmbeddedResources[i];
  return nullptr;
}

bool ResourceTable::hasFolder(std::string_view name) {
  if (name.empty()) return kEmbeddedResourceCount > 0;
  for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    std::string_view r = kEmbeddedResources[i].name;
    if (r.size() > name.size() && r.starts_with(name) && r[name.size()] == '/') return true;
  }
  return false;
}

int32_t ResourceTable::count() { return static_cast<int32_t>(kEmbeddedResourceCount); }

const EmbeddedResource* ResourceTable::at(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= kEmbeddedResourceCount) return nullptr;
  return &kEmbeddedResources[index];
}
