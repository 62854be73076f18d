/*
 * Works out the corner where a dragged speaker lands. The pointer is snapped to the grid first,
 * and choose then takes the rectangle at that corner: it keeps it when the spot is free and inside
 * the area, and otherwise compares the distances of the free spots on the nearest ring that has
 * one.
 */
#include "rooms/dragdrop/speakerdropplacement.h"

#include <algorithm>
#include <cmath>

namespace {

Rect moved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The comparisons are strict, so items that merely share an edge do not overlap and can stand side
// by side.
bool overlaps(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

Point SpeakerDropPlacement::snap(Point p, const Grid& grid) {
  // Computed in 64 bits: a point far outside cannot overflow the difference.
  auto axis = [](int32_t v, int32_t step, int32_t offset) {
    if (step <= 0) return v;
    int64_t d = static_cast<int64_t>(v) - offset;
    // With step 10 and offset 5, 27 gives d 22 and remainder 2, so 25; 2 gives d -3 and remainder
    // -3, so 5.
    return static_cast<int32_t>(v - d % step);
  };
  return Point{axis(p.x, grid.gridX, grid.offsetX), axis(p.y, grid.gridY, grid.offsetY)};
}

bool SpeakerDropPlacement::isInside(const Rect& candidate, const Rect& area) {
  auto in = [](int32_t v, int32_t from, int32_t to) { return from <= v && v < to; };
  return in(candidate.left, area.left, area.right) && in(candidate.right, area.left, area.right) &&
         in(candidate.top, area.top, area.bottom) && in(candidate.bottom, area.top, area.bottom);
}

bool SpeakerDropPlacement::isFree(const Rect& candidate, const std::vector<Placed>& others, bool draggedInRoom) {
  const int32_t w = candidate.getWidth();
  const int32_t h = candidate.getHeight();
  for (const Placed& p : others) {
    if (p.x == candidate.left && p.y == candidate.top) {
      // The drop swaps with a live speaker or replaces an absent one there.
      if (draggedInRoom ? p.live : !p.live) continue;
      return false;
    }
    if (overlaps(candidate, Rect{p.x, p.y, p.x + w, p.y + h})) return false;
  }
  return true;
}

std::vector<Rect> SpeakerDropPlacement::findFreeSpots(const Rect& candidate, int32_t gridX, int32_t gridY,
                                                      const std::vector<Placed>& others, bool draggedInRoom,
                                                      const Rect& area) {
  std::vector<Rect> spots;
  if (gridX <= 0 || gridY <= 0) return spots;
  const int32_t steps[4][2] = {{0, gridY}, {-gridX, 0}, {0, -gridY}, {gridX, 0}};
  for (int32_t r = 1; r <= kRings && spots.empty(); ++r) {
    // Each step moves before it tests, so this corner is tested last. Around (50, 50) with a grid
    // of 10, ring 1 starts at (60, 40), tests (60, 50) first and returns to (60, 40) as its eighth
    // spot.
    Rect spot = moved(candidate, r * gridX, -r * gridY);
    for (const auto& step : steps) {
      for (int32_t i = 0; i < 2 * r; ++i) {
        spot = moved(spot, step[0], step[1]);
        if (isFree(spot, others, draggedInRoom) && isInside(spot, area)) spots.push_back(spot);
      }
    }
  }
  return spots;
}

Point SpeakerDropPlacement::choose(const Rect& candidate, int32_t gridX, int32_t gridY,
                                   const std::vector<Placed>& others, bool draggedInRoom, const Rect& area) {
  if (isFree(candidate, others, draggedInRoom) && isInside(candidate, area))
    return Point{candidate.left, candidate.top};
  Point best = kNowhere;
  float bestDistance = kMaxDistance;
  // A ring is square, so its spots differ in distance: on a grid of 10, ring 1 has side spots 10
  // away and corners about 14.1 away, and a free side spot wins.
  for (const Rect& spot : findFreeSpots(candidate, gridX, gridY, others, draggedInRoom, area)) {
    int64_t dx = static_cast<int64_t>(spot.left) - candidate.left;
    int64_t dy = static_cast<int64_t>(spot.top) - candidate.top;
    float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = Point{spot.left, spot.top};
    }
  }
  return best;
}
