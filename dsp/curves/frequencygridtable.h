#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/curves/responsemath.h"

/// cos w and sin w at every point of a logarithmic response grid (see
/// ResponseMath::FrequencyGrid), so the curves of many bands over one grid,
/// and their recomputation after a change, take no sine or cosine.
///
/// Tables are kept per thread, the four used last; a grid of more than
/// kMaxCachedPoints points is never kept.
class FrequencyGridTable {
 public:
  static constexpr int32_t kMaxCachedPoints = 16384;

  /// Calls point(index, cosW, sinW) for each of the count points of the grid
  /// from fmin towards fmax, in order, from the table of that grid (made on
  /// first use); without a table (too many points, or no memory for one) the
  /// values are computed point by point and are the same. False, point never
  /// called, when count <= 0 or fmin or fmax is not a finite frequency above
  /// 0.
  template <class PointFunction>
  static bool forEachPoint(int32_t count, float fmin, float fmax, PointFunction point);

  int32_t count() const { return static_cast<int32_t>(cosW_.size()); }

 private:
  /// The table of the grid, kept for this thread (lent until the next find
  /// on this thread); null when there is none to be had.
  static const FrequencyGridTable* find(int32_t count, float fmin, float fmax);
  /// Fills the table; false (table empty) when memory runs out.
  bool fill(int32_t count, float fmin, float fmax);

  float fmin_ = 0.0f;
  float fmax_ = 0.0f;
  std::vector<double> cosW_;
  std::vector<double> sinW_;
};

template <class PointFunction>
bool FrequencyGridTable::forEachPoint(int32_t count, float fmin, float fmax, PointFunction point) {
  ResponseMath::FrequencyGrid grid;
  if (!grid.set(count, fmin, fmax)) return false;
  if (const FrequencyGridTable* table = find(count, fmin, fmax)) {
    const double* c = table->cosW_.data();
    const double* s = table->sinW_.data();
    for (int32_t i = 0; i < count; ++i) point(i, c[i], s[i]);
    return true;
  }
  double f = grid.first;
  for (int32_t i = 0; i < count; ++i, f *= grid.step) {
    const double w = ResponseMath::angleOf(f);
    point(i, std::cos(w), std::sin(w));
  }
  return true;
}
