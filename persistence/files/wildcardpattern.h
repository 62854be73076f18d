#pragma once
// A file name pattern in which "*" stands for any run of characters (none
// included); every other character, "?" and brackets included, stands for
// itself, ASCII letters matching without regard to case. A name matches
// when the whole of it does.
//
// Matching takes time linear in the name and the pattern together, whatever
// the pattern: the pieces between the stars are found one after the other,
// each at its first place (which is always the right one), with a search
// that never looks at a character of the name twice. A pattern such as
// "*a*a*a*a*a*b" therefore cannot make a long name take long.
//
// The pattern is copied; nothing is shared or retained.

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/string.h"

class WildcardPattern {
 public:
  explicit WildcardPattern(const String& pattern);

  /// True when the whole name matches. When steps is set, the characters of
  /// the name looked at are added to it (for checks of the bound above).
  bool matches(const String& name, int64_t* steps = nullptr) const;

 private:
  struct Piece {
    std::u16string text;          // folded to lower case
    std::vector<int32_t> border;  // longest proper border of each prefix
  };
  /// The first place at or after from where piece stands in name, or -1.
  static int32_t find(const Piece& piece, const std::u16string& name, int32_t from, int32_t end, int64_t& steps);

  std::vector<Piece> pieces_;  // the texts between the stars, in order
  bool star_ = false;          // the pattern holds at least one "*"
};
