#include "platform/gui/views/boxlayout.h"

#include <algorithm>

std::vector<Rect> BoxLayout::place(const Rect& bounds, std::span<const Item> items) const {
  std::vector<Rect> out;
  if (items.empty()) return out;
  out.reserve(items.size());
  const bool row = direction_ == Direction::kRow;
  // Along the line in 64 bits: the sum of many lengths may pass 32.
  const int64_t start = row ? bounds.left : bounds.top;
  const int64_t end = std::max<int64_t>(start, row ? bounds.right : bounds.bottom);
  const int32_t crossStart = row ? bounds.top : bounds.left;
  const int32_t crossEnd = std::max(crossStart, row ? bounds.bottom : bounds.right);

  int64_t used = int64_t{spacing_} * static_cast<int64_t>(items.size() - 1);
  int64_t weights = 0;
  for (const Item& item : items) {
    used += std::max(item.length, 0);
    weights += std::max(item.weight, 0);
  }
  const int64_t room = end - start - used;
  const bool shared = room > 0 && weights > 0;
  int64_t at = start;
  if (!shared && alignment_ == Alignment::kEnd) at = end - used;

  int64_t weightSoFar = 0;
  int64_t givenSoFar = 0;
  for (const Item& item : items) {
    int64_t length = std::max(item.length, 0);
    if (shared && item.weight > 0) {
      // The share up to and including this item, rounded down: the
      // pixels lost to rounding land on the later items, and the last
      // weighted item ends exactly at the end.
      weightSoFar += item.weight;
      const auto upTo = static_cast<int64_t>(static_cast<__int128>(room) * weightSoFar / weights);
      length += upTo - givenSoFar;
      givenSoFar = upTo;
    }
    const auto from = static_cast<int32_t>(std::clamp(at, start, end));
    const auto to = static_cast<int32_t>(std::clamp(at + length, start, end));
    out.push_back(row ? Rect{from, crossStart, to, crossEnd} : Rect{crossStart, from, crossEnd, to});
    at += length + spacing_;
  }
  return out;
}
