/*
 * Splits a pattern once, at construction, into case-folded pieces with a search table each, then
 * tests names against them. matches pins the first and last piece to the ends of the name and lets
 * find place the inner pieces from left to right in between. Pattern and name go through the same
 * folding, so the comparisons are plain equality.
 */
#include "persistence/files/wildcardpattern.h"

namespace {

char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

std::u16string folded(const String& text) {
  std::u16string out(text.data(), static_cast<size_t>(text.length()));
  for (char16_t& c : out) c = fold(c);
  return out;
}

}  // namespace

WildcardPattern::WildcardPattern(const String& pattern) {
  const std::u16string text = folded(pattern);
  size_t start = 0;
  for (;;) {
    size_t star = text.find(u'*', start);
    Piece piece;
    piece.text = text.substr(start, star == std::u16string::npos ? std::u16string::npos : star - start);
    // Knuth-Morris-Pratt borders: where a search resumes after a mismatch.
    piece.border.assign(piece.text.size(), 0);
    // For "abab" the borders come out as 0, 0, 1, 2: the whole piece ends in "ab", which also
    // begins it.
    for (size_t i = 1, k = 0; i < piece.text.size(); ++i) {
      while (k > 0 && piece.text[i] != piece.text[k]) k = static_cast<size_t>(piece.border[k - 1]);
      if (piece.text[i] == piece.text[k]) ++k;
      piece.border[i] = static_cast<int32_t>(k);
    }
    // Empty pieces are kept too: "a*" gives "a" and "", and an empty pattern gives one empty
    // piece, so matches can rely on front and back.
    pieces_.push_back(std::move(piece));
    if (star == std::u16string::npos) break;
    star_ = true;
    start = star + 1;
  }
}

int32_t WildcardPattern::find(const Piece& piece, const std::u16string& name, int32_t from, int32_t end,
                              int64_t& steps) {
  const int32_t m = static_cast<int32_t>(piece.text.size());
  // An empty piece, as between the stars of "**", matches on the spot and uses up nothing.
  if (m == 0) return from;
  int32_t k = 0;
  for (int32_t i = from; i < end; ++i) {
    ++steps;
    while (k > 0 && name[static_cast<size_t>(i)] != piece.text[static_cast<size_t>(k)]) {
      ++steps;  // each step back undoes one step forward: at most one per character
      k = piece.border[static_cast<size_t>(k - 1)];
    }
    if (name[static_cast<size_t>(i)] == piece.text[static_cast<size_t>(k)]) ++k;
    if (k == m) return i - m + 1;
  }
  return -1;
}

bool WildcardPattern::matches(const String& nameText, int64_t* steps) const {
  int64_t counted = 0;
  const std::u16string name = folded(nameText);
  const int32_t n = static_cast<int32_t>(name.size());
  const Piece& first = pieces_.front();
  const Piece& last = pieces_.back();
  const int32_t head = static_cast<int32_t>(first.text.size());
  bool ok;
  if (!star_) {
    counted = n;
    ok = name == first.text;
  } else {
    // The length test must come first: "ab*ba" needs 2 + 2 characters, so "aba" with 3 fails
    // before compare gets an offset that could be negative.
    const int32_t tail = static_cast<int32_t>(last.text.size());
    // The first piece must begin the name and the last end it, without
    // overlapping; the pieces between are found in order in what is left.
    ok = head + tail <= n && name.compare(0, static_cast<size_t>(head), first.text) == 0 &&
         name.compare(static_cast<size_t>(n - tail), static_cast<size_t>(tail), last.text) == 0;
    counted = head + tail;
    int32_t at = head;
    const int32_t end = n - tail;
    for (size_t i = 1; ok && i + 1 < pieces_.size(); ++i) {
      const int32_t found = find(pieces_[i], name, at, end, counted);
      ok = found >= 0;
      // The next search starts just behind this piece, so no character of the name serves two
      // pieces.
      if (ok) at = found + static_cast<int32_t>(pieces_[i].text.size());
    }
  }
  if (steps) *steps += counted;
  return ok;
}
