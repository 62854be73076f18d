#pragma once
// Shares a rectangle among a line of items: side by side (a row, left to
// right) or one under the other (a column, top to bottom), with the same
// spacing between neighbours. An item has a fixed length along the line, a
// weight in what the fixed lengths and the spacing leave of the rectangle,
// or both; across the line every item takes the rectangle's whole extent.
// A pure function of its input: no views, nothing kept between calls, so a
// view asks it again wherever it needs a rectangle (on every size change).
//
//   // A switch 110 wide, a list 148 wide, the rest to the number; 2 apart.
//   const auto cells = BoxLayout::row(2).place(bounds, {BoxLayout::fixed(110), BoxLayout::fixed(148),
//                                                       BoxLayout::stretch()});
//   // Buttons packed against the right edge, 10 apart.
//   const auto buttons = BoxLayout::row(10, BoxLayout::Alignment::kEnd).place(head, {...});

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/guivalues/rect.h"

class BoxLayout {
 public:
  enum class Direction { kRow, kColumn };
  /// Where the items lie when no weighted item takes the room they leave:
  /// against the start (left or top) or the end (right or bottom).
  enum class Alignment { kStart, kEnd };

  /// One item of the line: length pixels along it, and a share of the room
  /// left over in proportion to weight (0: none). A negative length or
  /// weight counts as 0.
  struct Item {
    int32_t length = 0;
    int32_t weight = 0;
  };
  /// An item of exactly length pixels (while the rectangle holds the line).
  static constexpr Item fixed(int32_t length) { return Item{length, 0}; }
  /// An item of no length of its own that takes weight shares of the room
  /// left over.
  static constexpr Item stretch(int32_t weight = 1) { return Item{0, weight}; }

  /// Items left to right, spacing pixels apart (negative: 0).
  static constexpr BoxLayout row(int32_t spacing = 0, Alignment alignment = Alignment::kStart) {
    return BoxLayout(Direction::kRow, spacing, alignment);
  }
  /// Items top to bottom, spacing pixels apart (negative: 0).
  static constexpr BoxLayout column(int32_t spacing = 0, Alignment alignment = Alignment::kStart) {
    return BoxLayout(Direction::kColumn, spacing, alignment);
  }

  /// The rectangle of each item of items, in their order, inside bounds:
  ///   - the spacing lies between neighbours, none before the first or
  ///     after the last;
  ///   - the room left after the lengths and the spacing goes to the
  ///     weighted items by weight, each item's share rounded down and the
  ///     pixels that rounding loses going to the later ones, so the line
  ///     fills bounds exactly; without weights the line lies against the
  ///     start or the end of bounds (the alignment);
  ///   - a line longer than bounds keeps its lengths from the side it is
  ///     aligned to and is cut at the other edge: an item partly past it
  ///     ends there, one wholly past it is empty (no length) at that edge;
  ///     the weighted items get nothing more.
  /// Every rectangle lies inside bounds and none has a negative width or
  /// height; bounds with a negative width or height count as empty there.
  /// Answers an empty list for no items. items are only read.
  std::vector<Rect> place(const Rect& bounds, std::span<const Item> items) const;
  std::vector<Rect> place(const Rect& bounds, std::initializer_list<Item> items) const {
    return place(bounds, std::span<const Item>(items.begin(), items.size()));
  }

 private:
  constexpr BoxLayout(Direction direction, int32_t spacing, Alignment alignment)
      : direction_(direction), spacing_(spacing > 0 ? spacing : 0), alignment_(alignment) {}

  Direction direction_;
  int32_t spacing_;
  Alignment alignment_;
};
