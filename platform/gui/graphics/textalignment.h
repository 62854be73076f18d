#pragma once
// Where a text sits in its rectangle: the low bits place it across, the next
// ones down; zero centres it each way. Columns use 1 (left) and 2 (right).

#include <cstdint>

enum TextAlignment : int32_t {
  kAlignHCenter = 0,
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignHMask = 3,
  kAlignVCenter = 0,
  kAlignTop = 0x10,
  kAlignBottom = 0x20,
  kAlignVMask = 0x30,
};

/// Text shortening: characters are dropped from the end of the text and an
/// ellipsis ("\u2026") is appended until it fits. The mode the item models use.
inline constexpr int32_t kShortenTextEnd = 6;
