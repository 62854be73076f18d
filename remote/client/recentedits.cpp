/*
 * Keeps parameter and tick pairs in the order their edits ended. Removal closes the gap, so the
 * entries below count_ stay packed and index 0 is the oldest. Age alone removes nothing:
 * endedRecently just compares ticks when asked.
 */
#include "remote/client/recentedits.h"

#include <cstddef>

void RecentEdits::remember(const IParameter* parameter, int64_t now) {
  // Dropping the old entry first keeps one per parameter and moves a repeated edit to the newest
  // place.
  forget(parameter);
  while (count_ >= kCapacity) removeAt(0);
  entries_[static_cast<size_t>(count_++)] = {parameter, now};
}

bool RecentEdits::endedRecently(const IParameter* parameter, int64_t now) const {
  const int32_t index = find(parameter);
  // An entry with tick 5000 is recent at 5999 but not at 6000, the tick holdEnd gives.
  return index >= 0 && now - entries_[static_cast<size_t>(index)].tick < kHoldMs;
}

int64_t RecentEdits::holdEnd(const IParameter* parameter) const {
  const int32_t index = find(parameter);
  return index >= 0 ? entries_[static_cast<size_t>(index)].tick + kHoldMs : 0;
}

void RecentEdits::forget(const IParameter* parameter) {
  const int32_t index = find(parameter);
  if (index >= 0) removeAt(index);
}

const IParameter* RecentEdits::parameterAt(int32_t index) const {
  return index >= 0 && index < count_ ? entries_[static_cast<size_t>(index)].parameter : nullptr;
}

int64_t RecentEdits::tickAt(int32_t index) const {
  return index >= 0 && index < count_ ? entries_[static_cast<size_t>(index)].tick : 0;
}

int32_t RecentEdits::find(const IParameter* parameter) const {
  for (int32_t i = 0; i < count_; ++i)
    if (entries_[static_cast<size_t>(i)].parameter == parameter) return i;
  return -1;
}

void RecentEdits::removeAt(int32_t index) {
  for (int32_t i = index; i + 1 < count_; ++i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i + 1)];
  --count_;
}
