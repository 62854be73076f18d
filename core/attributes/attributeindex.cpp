/*
 * Keeps an open-addressed hash table with linear probing. insert and rebuild look a name up before
 * placing it, and find walks the same path from hash & mask_ until it meets an empty slot. That
 * stop is reliable because reserve leaves at least half the slots empty and entries are never
 * removed singly, only with the whole table.
 */
#include "core/attributes/attributeindex.h"

#include <cstdlib>
#include <cstring>

#include "core/attributes/attribute.h"

namespace {
// The table is kept at most half full, so probe runs stay short.
constexpr uint32_t kFirstSize = 128;
constexpr uint32_t kMaxSize = 1u << 30;
}  // namespace

AttributeIndex::~AttributeIndex() { clear(); }

void AttributeIndex::clear() {
  std::free(slots_);
  slots_ = nullptr;
  mask_ = 0;
  count_ = 0;
}

bool AttributeIndex::reserve(int32_t want) {
  // With the first table of 128 slots, want = 64 still fits, while want = 65 doubles the size to
  // 256.
  uint32_t size = slots_ ? mask_ + 1 : kFirstSize;
  while (size < kMaxSize && size / 2 < static_cast<uint32_t>(want)) size *= 2;
  if (size / 2 < static_cast<uint32_t>(want)) return false;
  if (slots_ && size == mask_ + 1) return true;
  auto* fresh = static_cast<Slot*>(std::calloc(size, sizeof(Slot)));
  if (!fresh) return false;
  Slot* old = slots_;
  const uint32_t oldSize = old ? mask_ + 1 : 0;
  slots_ = fresh;
  mask_ = size - 1;
  // The mask has changed, so every entry needs a new position; the stored hash gives it without
  // touching the attribute.
  for (uint32_t i = 0; i < oldSize; ++i)
    if (old[i].attribute) place(old[i].attribute, old[i].hash);
  std::free(old);
  return true;
}

void AttributeIndex::place(Attribute* attribute, uint32_t hash) {
  uint32_t i = hash & mask_;
  while (slots_[i].attribute) i = (i + 1) & mask_;
  slots_[i] = {attribute, hash};
}

bool AttributeIndex::rebuild(Attribute* const* items, int32_t count) {
  clear();
  if (count < 0 || !reserve(count)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!find(items[i]->getName().str(), items[i]->getNameHash())) {
      place(items[i], items[i]->getNameHash());
      ++count_;
    }
  return true;
}

bool AttributeIndex::insert(Attribute* attribute) {
  if (find(attribute->getName().str(), attribute->getNameHash())) return true;
  if (count_ == 0x3FFFFFFF || !reserve(count_ + 1)) {
    // An index lacking one listed name would report it as missing, so the whole table goes and the
    // list scans instead.
    clear();
    return false;
  }
  place(attribute, attribute->getNameHash());
  ++count_;
  return true;
}

Attribute* AttributeIndex::find(const char* name, uint32_t hash) const {
  if (!slots_) return nullptr;
  for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
    const Slot& slot = slots_[i];
    if (!slot.attribute) return nullptr;
    if (slot.hash != hash) continue;
    const char* text = slot.attribute->getName().str();
    if (text == name || std::strcmp(text, name) == 0) return slot.attribute;
  }
}
