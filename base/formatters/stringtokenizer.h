#pragma once

namespace Core {

/**
 * Splits a text at any of a set of delimiter characters, like strtok but
 * over a private copy, so the caller's text is never changed and several
 * tokenizers can run at once. Empty pieces are skipped.
 *
 * The copy lives inline up to 4095 characters and on the heap beyond; when
 * the heap copy cannot be made, the tokenizer yields no tokens.
 */
class StringTokenizer {
 public:
  /**
   * text: copied (null counts as empty). delimiters: lent, must stay valid
   * while the tokenizer is used (null or empty means no delimiters).
   */
  StringTokenizer(const char* text, const char* delimiters) noexcept;
  ~StringTokenizer();

  StringTokenizer(const StringTokenizer&) = delete;
  StringTokenizer& operator=(const StringTokenizer&) = delete;

  /**
   * The next non-empty piece, or null when there is none. The text is
   * lent: it stays valid until the tokenizer is destroyed.
   */
  const char* nextToken() noexcept;

 private:
  static constexpr int kInlineCapacity = 4096;

  char inlineCopy[kInlineCapacity];
  char* heapCopy = nullptr;
  char* cursor = nullptr;
  const char* delimiters;

  bool isDelimiter(char c) const noexcept;
};

}  // namespace Core
