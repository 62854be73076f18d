#pragma once

#include <cstdint>
#include <vector>

#include "platform/guivalues/point.h"
#include "platform/guivalues/rect.h"
#include "rooms/views/roomgrid.h"

/// Where a dragged speaker lands on the room canvas: the grid snap, the test
/// whether a spot is free, and the search for the nearest free spot around
/// a taken one. Pure functions of the values given; they hold nothing.
class SpeakerDropPlacement {
 public:
  /// The grid of the canvas: steps and where it starts.
  using Grid = RoomGrid;
  /// A placed speaker the dropped one could collide with: the top-left
  /// corner of its item and whether it is live.
  struct Placed {
    int32_t x = 0;
    int32_t y = 0;
    bool live = false;
  };
  /// The drop point that no drop accepts: outside every room area.
  static constexpr Point kNowhere{-500, 0};
  /// Spots farther than this from the snapped point are never chosen.
  static constexpr float kMaxDistance = 1000.f;
  /// Rings tried around a taken spot.
  static constexpr int32_t kRings = 3;

  /// p moved back onto the grid line at or before it (the remainder of
  /// truncating division, so a point before the offset moves forward). An
  /// axis whose step is 0 or less is left as it is.
  static Point snap(Point p, const Grid& grid);

  /// True when candidate's edges lie in [left, right) and [top, bottom) of
  /// area.
  static bool isInside(const Rect& candidate, const Rect& area);

  /// Whether candidate (an item's rectangle) may take the dropped speaker.
  /// others: every placed speaker of the room but the dragged one, each
  /// taking a rectangle of candidate's size. A speaker at exactly the
  /// candidate's corner leaves the spot free when the drop would swap with
  /// it (draggedInRoom and it is live) or replace it (a new speaker onto an
  /// absent one); otherwise any overlap takes the spot.
  static bool isFree(const Rect& candidate, const std::vector<Placed>& others, bool draggedInRoom);

  /// The free spots inside area around candidate: rings 1 to kRings, each
  /// walked from its top-right corner down, left, up and right (8 x r
  /// spots), one grid step at a time; the first ring that has a spot ends
  /// the search. Steps of 0 or less find nothing.
  static std::vector<Rect> findFreeSpots(const Rect& candidate, int32_t gridX, int32_t gridY,
                                         const std::vector<Placed>& others, bool draggedInRoom, const Rect& area);

  /// The top-left corner for candidate: its own when it is free and inside
  /// area, else the nearest spot findFreeSpots gives (the first of equally
  /// near ones) within kMaxDistance, else kNowhere.
  static Point choose(const Rect& candidate, int32_t gridX, int32_t gridY, const std::vector<Placed>& others,
                      bool draggedInRoom, const Rect& area);
};
