#pragma once
// Scratch text of the simulator's readers.

#include <cstddef>

namespace Core::Text {

/// A stack of NUL-terminated texts that a reader collects while it parses:
/// member names stay on it while their values are read, and are dropped
/// again (`truncate`) when the member is done. The first 4096 bytes live
/// inside the object, so short texts need no heap block.
///
/// Texts are addressed by offset, since growing may move them: take the
/// pointer (`at`) only right before handing it out.
class TextArena {
 public:
  static constexpr std::size_t kInlineSize = 4096;

  TextArena() noexcept = default;
  ~TextArena();
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  /// Offset at which the next text will start.
  std::size_t size() const noexcept { return used; }
  /// Appends bytes; false when the total would exceed `limit` or memory is
  /// short (nothing is appended then).
  [[nodiscard]] bool append(const char* bytes, std::size_t count, std::size_t limit) noexcept;
  [[nodiscard]] bool append(char c, std::size_t limit) noexcept { return append(&c, 1, limit); }
  /// Drops everything from `offset` on.
  void truncate(std::size_t offset) noexcept { used = offset < used ? offset : used; }
  /// The text at `offset` (lent, valid until the next append).
  const char* at(std::size_t offset) const noexcept { return data + offset; }

 private:
  char inlineData[kInlineSize];
  char* data = inlineData;
  std::size_t used = 0;
  std::size_t capacity = kInlineSize;
};

}  // namespace Core::Text
