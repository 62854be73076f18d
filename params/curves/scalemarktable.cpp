#include "params/curves/scalemarktable.h"

#include "core/text/string.h"

int32_t ScaleMarkTable::count(int32_t kind) const { return kind == 1 ? fineCount : coarseCount; }

bool ScaleMarkTable::markDb(int32_t kind, int32_t index, int32_t& db) const {
  if (index < 0 || index >= count(kind)) return false;
  db = kind == 1 ? fineFirst + index : coarse[index];
  return true;
}

bool ScaleMarkTable::getMark(const Core::TableInterpolator& law, double& position, String* label, int32_t kind,
                             int32_t index) const {
  int32_t db = 0;
  if (!markDb(kind, index, db)) return false;
  // The plain table lookup, also for a gain table (dB in, position out).
  position = law.Core::TableInterpolator::getNormalized(static_cast<float>(db));
  if (label) label->appendInt(db);  // whole dB: rounding changes nothing
  return true;
}

bool ScaleMarkTable::isUnityMark(int32_t kind, int32_t index) const {
  int32_t db = 0;
  return markDb(kind, index, db) && db == 0;
}
