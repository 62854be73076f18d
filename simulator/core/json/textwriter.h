#pragma once
// Buffered text output of the simulator's core library.

#include "base/io/stream.h"

namespace Core::Text {

/// Collects text in a 4096-byte buffer and hands it to a stream a block at
/// a time. Knows the indentation level and whether the output is compact
/// (no line breaks and no indentation at all).
///
/// Once a write to the stream has failed (the stream took fewer bytes than
/// offered) the writer writes nothing more and every later result is false,
/// so the owner learns of the first failure from `flush`.
class TextWriter {
 public:
  static constexpr int kBufferSize = 4096;

  /// Writes to `stream`, which is borrowed and must outlive the writer.
  TextWriter(Core::IO::Stream& stream, bool compact) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  /// Appends NUL-terminated `text` (null writes nothing) and, when
  /// `newline` is set and the writer is not compact, "\r\n". False once a
  /// write to the stream has failed.
  bool writeText(const char* text, bool newline = false) noexcept;

  /// Appends `count` bytes of `text`. False once a write has failed.
  bool writeChars(const char* text, int count) noexcept {
    // Most pieces are a few bytes that fit: copy them without a call.
    if (!failed && count <= kBufferSize - used && count <= 16) {
      char* out = buffer + used;
      for (int i = 0; i < count; ++i) out[i] = text[i];
      used += count;
      return true;
    }
    return writeLong(text, count);
  }

  /// Appends one tab per indentation level, unless compact.
  bool writeIndent() noexcept;

  /// "\r\n", unless compact.
  bool writeNewline() noexcept;

  /// Hands the buffered bytes to the stream. True when the stream accepted
  /// every byte written so far.
  [[nodiscard]] bool flush() noexcept;

  bool isCompact() const noexcept { return compact; }
  int getLevel() const noexcept { return level; }
  /// False once a write to the stream has failed.
  bool isOk() const noexcept { return !failed; }

 protected:
  bool writeLong(const char* text, int count) noexcept;

  Core::IO::Stream& stream;
  char buffer[kBufferSize];
  int used = 0;
  int level = 0;
  bool compact;
  bool failed = false;
};

}  // namespace Core::Text
