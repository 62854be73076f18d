// The line layout: fixed lengths, weighted shares and their rounding,
// spacing, both alignments, rows and columns, and a rectangle too small for
// the line: items are cut at the far edge, never given a negative width.

#include "platform/gui/views/boxlayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// Read in a failure's message.
static void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using Item = BoxLayout::Item;
constexpr Item fixed(int32_t length) { return BoxLayout::fixed(length); }
constexpr Item stretch(int32_t weight = 1) { return BoxLayout::stretch(weight); }
// Packs a row against its right edge and a column against its bottom; the layouts built without it
// start at the left or the top.
constexpr auto kEnd = BoxLayout::Alignment::kEnd;
// With kMax this marks the ends of the coordinate range. A rectangle from one to the other is
// 4294967295 wide, more than an int32_t holds, so a width taken in 32-bit signed arithmetic would
// overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One row of the table, filled by position, so the order of the fields must match the initialisers
// below.
struct Case {
  const char* what;
  BoxLayout layout;
  Rect bounds;
  std::vector<Item> items;
  // One rectangle for each item, in the order of the items; an item that finds no room still has
  // an empty rectangle here.
  std::vector<Rect> expected;
};

// Fixed lengths and spacing come off first, and the weights share what is left. In the row 110
// wide, the fixed 10 leaves 100, which weights 1 and 3 split into 25 and 75. With Item{40, 1}
// beside a plain stretch, 100 - 40 leaves 60, so the items get 40 + 30 = 70 and 30.
TEST(BoxLayout, PlacesEveryItemAsItsLengthWeightSpacingAndAlignmentSay) {
  // The end-aligned row that is too narrow shows the cut: three items of 30 and two gaps of 5 need
  // 100, so in a width of 50 the line starts at -50. The items then lie at -50 to -20, -15 to 15
  // and 20 to 50, and cutting at 0 leaves widths 0, 15 and 30.
  const Case cases[] = {
      {"fixed lengths from the left, 2 apart",
       BoxLayout::row(2),
       {0, 0, 100, 20},
       {fixed(10), fixed(20)},
       {{0, 0, 10, 20}, {12, 0, 32, 20}}},
      {"the last item stretches to the right edge",
       BoxLayout::row(2),
       {828, 50, 1228, 70},
       {fixed(110), fixed(148), stretch()},
       {{828, 50, 938, 70}, {940, 50, 1088, 70}, {1090, 50, 1228, 70}}},
      {"equal weights share evenly",
       BoxLayout::row(2),
       {828, 0, 1228, 20},
       {stretch(), stretch(), stretch()},
       {{828, 0, 960, 20}, {962, 0, 1094, 20}, {1096, 0, 1228, 20}}},
      {"pixels lost to rounding go to the later items",
       BoxLayout::row(),
       {0, 0, 10, 5},
       {stretch(), stretch(), stretch()},
       {{0, 0, 3, 5}, {3, 0, 6, 5}, {6, 0, 10, 5}}},
      {"weights share in proportion, beside a fixed item",
       BoxLayout::row(),
       {0, 0, 110, 5},
       {stretch(1), fixed(10), stretch(3)},
       {{0, 0, 25, 5}, {25, 0, 35, 5}, {35, 0, 110, 5}}},
      {"a weighted item's own length comes before its share",
       BoxLayout::row(),
       {0, 0, 100, 5},
       {Item{40, 1}, stretch()},
       {{0, 0, 70, 5}, {70, 0, 100, 5}}},
      {"right alignment packs the line against the right edge",
       BoxLayout::row(10, kEnd),
       {400, 6, 1170, 30},
       {fixed(90), fixed(114), fixed(90)},
       {{856, 6, 946, 30}, {956, 6, 1070, 30}, {1080, 6, 1170, 30}}},
      {"a weighted item makes alignment moot",
       BoxLayout::row(0, kEnd),
       {0, 0, 100, 5},
       {fixed(30), stretch()},
       {{0, 0, 30, 5}, {30, 0, 100, 5}}},
      {"a column stacks from the top, its items as wide as the rectangle",
       BoxLayout::column(4),
       {10, 0, 40, 100},
       {fixed(20), stretch()},
       {{10, 0, 40, 20}, {10, 24, 40, 100}}},
      {"a column aligned to the end lies against the bottom",
       BoxLayout::column(2, kEnd),
       {0, 0, 8, 100},
       {fixed(20), fixed(20)},
       {{0, 58, 8, 78}, {0, 80, 8, 100}}},
      {"too narrow from the left: cut at the right edge, the rest empty there",
       BoxLayout::row(5),
       {0, 0, 50, 5},
       {fixed(30), fixed(30), fixed(30)},
       {{0, 0, 30, 5}, {35, 0, 50, 5}, {50, 0, 50, 5}}},
      {"too narrow from the right: cut at the left edge, the first empty there",
       BoxLayout::row(5, kEnd),
       {0, 0, 50, 5},
       {fixed(30), fixed(30), fixed(30)},
       {{0, 0, 0, 5}, {0, 0, 15, 5}, {20, 0, 50, 5}}},
      {"too narrow: a weighted item gets nothing",
       BoxLayout::row(2),
       {0, 0, 20, 5},
       {fixed(30), stretch()},
       {{0, 0, 20, 5}, {20, 0, 20, 5}}},
      {"exactly full: nothing to share, nothing cut",
       BoxLayout::row(2, kEnd),
       {0, 0, 24, 5},
       {fixed(10), stretch(), fixed(10)},
       {{0, 0, 10, 5}, {12, 0, 12, 5}, {14, 0, 24, 5}}},
      {"negative spacing, lengths and weights count as none",
       BoxLayout::row(-4),
       {0, 0, 20, 5},
       {fixed(-10), stretch(-1), fixed(5)},
       {{0, 0, 0, 5}, {0, 0, 0, 5}, {0, 0, 5, 5}}},
      {"an inverted rectangle is empty: every item empty at its corner",
       BoxLayout::row(3),
       {50, 20, 10, 0},
       {fixed(10), stretch()},
       {{50, 20, 50, 20}, {50, 20, 50, 20}}},
      {"lengths whose sum passes 32 bits",
       BoxLayout::row(kMax),
       {0, 0, 100, 5},
       {fixed(kMax), fixed(kMax), fixed(kMax)},
       {{0, 0, 100, 5}, {100, 0, 100, 5}, {100, 0, 100, 5}}},
      {"the widest rectangle shared by the largest weights",
       BoxLayout::row(),
       {kMin, 0, kMax, 5},
       {stretch(kMax), stretch(kMax)},
       {{kMin, 0, -1, 5}, {-1, 0, kMax, 5}}},
      {"no items, no rectangles", BoxLayout::row(2), {0, 0, 100, 20}, {}, {}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure's message, since all cases share the same expectations.
    SCOPED_TRACE(c.what);
    const std::vector<Rect> placed = c.layout.place(c.bounds, c.items);
    // Compares the number of rectangles as well as their edges, so a dropped empty item fails too.
    EXPECT_EQ(placed, c.expected);
    // Checked apart from the table, so that a mistyped expected rectangle with a negative size
    // cannot pass just because the layout agrees with it.
    for (const Rect& r : placed) {
      EXPECT_GE(r.right, r.left);  // never a negative width or height
      EXPECT_GE(r.bottom, r.top);
    }
  }
}

}  // namespace
