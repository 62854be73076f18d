#include "dsp/curves/frequencygridtable.h"

#include <array>
#include <new>

namespace {

constexpr int kKeptTables = 4;

/// The tables of this thread, the one used last first.
struct KeptTables {
  std::array<FrequencyGridTable*, kKeptTables> tables{};
  ~KeptTables() {
    for (FrequencyGridTable* table : tables) delete table;
  }
};

}  // namespace

bool FrequencyGridTable::fill(int32_t count, float fmin, float fmax) {
  ResponseMath::FrequencyGrid grid;
  if (!grid.set(count, fmin, fmax)) return false;
  try {
    cosW_.resize(static_cast<size_t>(count));
    sinW_.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    cosW_.clear();
    sinW_.clear();
    return false;
  }
  double f = grid.first;
  for (int32_t i = 0; i < count; ++i, f *= grid.step) {
    const double w = ResponseMath::angleOf(f);
    cosW_[static_cast<size_t>(i)] = std::cos(w);
    sinW_[static_cast<size_t>(i)] = std::sin(w);
  }
  fmin_ = fmin;
  fmax_ = fmax;
  return true;
}

const FrequencyGridTable* FrequencyGridTable::find(int32_t count, float fmin, float fmax) {
  if (count > kMaxCachedPoints) return nullptr;
  thread_local KeptTables kept;
  auto& tables = kept.tables;  // the tables held form a prefix of the array
  int slot = 0;
  for (; slot < kKeptTables && tables[slot]; ++slot)
    if (tables[slot]->count() == count && tables[slot]->fmin_ == fmin && tables[slot]->fmax_ == fmax) break;
  if (slot == kKeptTables || !tables[slot]) {
    // A new grid takes a free slot, else that of the table used longest ago.
    if (slot == kKeptTables) slot = kKeptTables - 1;
    if (!tables[slot]) tables[slot] = new (std::nothrow) FrequencyGridTable;
    if (!tables[slot] || !tables[slot]->fill(count, fmin, fmax)) {
      delete tables[slot];
      tables[slot] = nullptr;
      return nullptr;
    }
  }
  FrequencyGridTable* found = tables[slot];
  for (int i = slot; i > 0; --i) tables[i] = tables[i - 1];
  tables[0] = found;
  return found;
}
