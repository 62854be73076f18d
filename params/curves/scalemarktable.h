#pragma once

#include <cstdint>

#include "base/interpolators/tableinterpolator.h"

class String;

/// The dB marks of a fader scale: fine marks one per dB from a first value,
/// and a list of coarse marks. Constant data; lends nothing.
struct ScaleMarkTable {
  int32_t fineFirst;      ///< dB of fine mark 0
  int32_t fineCount;      ///< number of fine marks
  const int32_t* coarse;  ///< dB of the coarse marks (static array)
  int32_t coarseCount;

  /// The number of marks of the kind (1: fine, else coarse).
  int32_t count(int32_t kind) const;
  /// The mark's dB in *db; false for an index outside 0..count-1.
  bool markDb(int32_t kind, int32_t index, int32_t& db) const;
  /// position = law's plain table position of the mark's dB; the mark's
  /// decimal text appended to *label when not null. False, nothing written,
  /// for an index outside the table.
  bool getMark(const Core::TableInterpolator& law, double& position, String* label, int32_t kind, int32_t index) const;
  /// True when the mark is 0 dB; false for an index outside the table.
  bool isUnityMark(int32_t kind, int32_t index) const;
};
