/*
 * Shares name texts through an open-addressed hash table with linear probing. get() searches from
 * the slot the hash picks and stores an unseen name in the first free slot, after grow() where
 * room is short. An empty CString marks a free slot, so empty names stay out of the table.
 */
#include "core/attributes/namecache.h"

#include <cstring>
#include <new>

#include "core/attributes/attribute.h"

namespace {
constexpr uint32_t kFirstSize = 32;
}  // namespace

NameCache::~NameCache() { delete[] slots_; }

// Doubles the table and places each name anew by its stored hash: hash 37 starts at slot 5 of 32
// but at slot 37 of 64. When memory runs out the old table stays as it was.
bool NameCache::grow() {
  const uint32_t oldSize = slots_ ? mask_ + 1 : 0;
  const uint32_t size = slots_ ? oldSize * 2 : kFirstSize;
  Slot* fresh = new (std::nothrow) Slot[size];
  if (!fresh) return false;
  for (uint32_t i = 0; i < oldSize; ++i) {
    if (slots_[i].name.isEmpty()) continue;
    uint32_t k = slots_[i].hash & (size - 1);
    while (!fresh[k].name.isEmpty()) k = (k + 1) & (size - 1);
    fresh[k].hash = slots_[i].hash;
    fresh[k].name = std::move(slots_[i].name);
  }
  delete[] slots_;
  slots_ = fresh;
  mask_ = size - 1;
  return true;
}

const CString& NameCache::get(const char* name) {
  if (!name || !*name) {
    uncached_ = CString();
    return uncached_;
  }
  const uint32_t hash = Attribute::hashName(name);
  if (slots_) {
    uint32_t i = hash & mask_;
    for (; !slots_[i].name.isEmpty(); i = (i + 1) & mask_)
      if (slots_[i].hash == hash && std::strcmp(slots_[i].name.str(), name) == 0) return slots_[i].name;
  }
  // Kept at most half full, so probe runs stay short.
  const bool room =
      count_ < kMaxNames && (slots_ ? static_cast<uint32_t>(count_ + 1) * 2 <= mask_ + 1 || grow() : grow());
  uncached_ = name;
  // An empty copy of a non-empty name must not be stored: its slot would still count as free while
  // count_ rose.
  if (!room || uncached_.isEmpty()) return uncached_;
  uint32_t i = hash & mask_;
  while (!slots_[i].name.isEmpty()) i = (i + 1) & mask_;
  slots_[i].hash = hash;
  slots_[i].name = uncached_;  // shares the buffer
  ++count_;
  return slots_[i].name;
}
