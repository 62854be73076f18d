// Where a dragged speaker lands: the grid snap, the free-spot test and the
// ring search around a taken spot.

#include "rooms/dragdrop/speakerdropplacement.h"

#include <gtest/gtest.h>

using Placed = SpeakerDropPlacement::Placed;

namespace {
Rect at(int32_t x, int32_t y, int32_t w = 10, int32_t h = 10) { return Rect{x, y, x + w, y + h}; }
}  // namespace

TEST(SpeakerDropPlacement, SnapsBackOntoTheGrid) {
  struct Case {
    Point p;
    SpeakerDropPlacement::Grid grid;
    Point expected;
  } cases[] = {
      {{12, 7}, {5, 5, 0, 0}, {10, 5}},
      {{1, 7}, {5, 5, 3, 0}, {3, 5}},     // before the offset: forward to it
      {{-7, -1}, {5, 5, 0, 0}, {-5, 0}},  // truncating remainder
      {{47, 93}, {40, 40, 2, 6}, {42, 86}},
      {{12, 7}, {0, -5, 0, 0}, {12, 7}},  // steps of 0 or less leave the axis alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpeakerDropPlacement::snap(c.p, c.grid), c.expected) << c.p.x << "," << c.p.y;
  }
}

TEST(SpeakerDropPlacement, FreeSpotsAndTheSameCorner) {
  const std::vector<Placed> live{{20, 20, true}};
  const std::vector<Placed> absent{{20, 20, false}};
  // The same corner: a placed speaker swaps with a live one, a new one
  // replaces an absent one; the other two pairings take the spot.
  EXPECT_TRUE(SpeakerDropPlacement::isFree(at(20, 20), live, true));
  EXPECT_FALSE(SpeakerDropPlacement::isFree(at(20, 20), live, false));
  EXPECT_TRUE(SpeakerDropPlacement::isFree(at(20, 20), absent, false));
  EXPECT_FALSE(SpeakerDropPlacement::isFree(at(20, 20), absent, true));
  // Overlap takes the spot either way; touching edges do not.
  EXPECT_FALSE(SpeakerDropPlacement::isFree(at(25, 25), live, true));
  EXPECT_FALSE(SpeakerDropPlacement::isFree(at(15, 29), absent, false));
  EXPECT_TRUE(SpeakerDropPlacement::isFree(at(30, 20), live, false));
  EXPECT_TRUE(SpeakerDropPlacement::isFree(at(20, 10), live, false));
  EXPECT_TRUE(SpeakerDropPlacement::isFree(at(20, 20), {}, false));
}

TEST(SpeakerDropPlacement, InsideIsHalfOpen) {
  const Rect area{0, 0, 100, 50};
  EXPECT_TRUE(SpeakerDropPlacement::isInside(Rect{0, 0, 99, 49}, area));
  EXPECT_FALSE(SpeakerDropPlacement::isInside(Rect{0, 0, 100, 49}, area));
  EXPECT_FALSE(SpeakerDropPlacement::isInside(Rect{-1, 0, 10, 10}, area));
  EXPECT_FALSE(SpeakerDropPlacement::isInside(Rect{0, 45, 10, 55}, area));
}

TEST(SpeakerDropPlacement, RingsGrowUntilOneHasASpot) {
  const Rect area{-1000, -1000, 1000, 1000};
  // A 10x10 candidate on a grid of 10: every ring spot is free.
  auto ring1 = SpeakerDropPlacement::findFreeSpots(at(0, 0), 10, 10, {}, false, area);
  ASSERT_EQ(ring1.size(), 8u);
  // Walk order: from the top-right corner down, left, up, right.
  EXPECT_EQ(ring1.front(), at(10, 0));
  EXPECT_EQ(ring1[1], at(10, 10));
  EXPECT_EQ(ring1[2], at(0, 10));
  EXPECT_EQ(ring1.back(), at(10, -10));

  // A block of 3x3 items fills ring 1: ring 2 has 16 spots.
  std::vector<Placed> block;
  for (int32_t x = -10; x <= 10; x += 10)
    for (int32_t y = -10; y <= 10; y += 10) block.push_back({x, y, true});
  EXPECT_EQ(SpeakerDropPlacement::findFreeSpots(at(0, 0), 10, 10, block, false, area).size(), 16u);
  // A block of 5x5 fills rings 1 and 2: ring 3 has 24.
  std::vector<Placed> big;
  for (int32_t x = -20; x <= 20; x += 10)
    for (int32_t y = -20; y <= 20; y += 10) big.push_back({x, y, true});
  EXPECT_EQ(SpeakerDropPlacement::findFreeSpots(at(0, 0), 10, 10, big, false, area).size(), 24u);
  // Steps of 0 or less find nothing.
  EXPECT_TRUE(SpeakerDropPlacement::findFreeSpots(at(0, 0), 0, 10, {}, false, area).empty());
}

TEST(SpeakerDropPlacement, ChoosesTheNearestFreeSpotOrNowhere) {
  const Rect area{0, 0, 200, 200};
  const std::vector<Placed> one{{50, 50, true}};
  // Free and inside: the spot itself.
  EXPECT_EQ(SpeakerDropPlacement::choose(at(100, 100), 10, 10, one, false, area), (Point{100, 100}));
  // Taken by an overlap: the nearest ring spot; of equally near ones the
  // first in walk order (right of the candidate before below it).
  EXPECT_EQ(SpeakerDropPlacement::choose(at(55, 50), 10, 10, one, false, area), (Point{65, 50}));
  EXPECT_EQ(SpeakerDropPlacement::choose(at(50, 50, 10, 10), 10, 10, one, false, area), (Point{60, 50}));
  // Outside the area: moved inside when a ring reaches it.
  EXPECT_EQ(SpeakerDropPlacement::choose(at(195, 100), 10, 10, {}, false, area), (Point{185, 100}));
  // Three full rings around: nowhere.
  std::vector<Placed> crowd;
  for (int32_t x = 0; x <= 190; x += 10)
    for (int32_t y = 0; y <= 190; y += 10) crowd.push_back({x, y, true});
  EXPECT_EQ(SpeakerDropPlacement::choose(at(100, 100), 10, 10, crowd, false, area), SpeakerDropPlacement::kNowhere);
}
