#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Core {

/**
 * 8-bit text of fixed capacity N held inline (in an object or on the stack):
 * at most N - 1 characters, always NUL-terminated, never allocating.
 * Appends keep what fits and cut the rest; they answer false when they cut.
 */
template <int N>
class CStringBuffer {
  static_assert(N >= 1, "a CStringBuffer needs room for its terminator");

 public:
  /** Longest text one appendFormat call produces before fitting it in. */
  static constexpr int kFormatLimit = 4095;

  CStringBuffer() noexcept { buffer[0] = 0; }

  /** Copies the text (null counts as empty), cut to capacity. */
  explicit CStringBuffer(const char* text) noexcept {
    buffer[0] = 0;
    append(text);
  }

  static constexpr int capacity() noexcept { return N; }
  int length() const noexcept { return used; }
  bool isEmpty() const noexcept { return used == 0; }

  /** The text, lent; valid while the buffer lives and is not changed. */
  const char* str() const noexcept { return buffer; }
  operator const char*() const noexcept { return buffer; }

  void clear() noexcept {
    used = 0;
    buffer[0] = 0;
  }

  /** Appends the text (null counts as empty); false when it had to be cut. */
  bool append(const char* text) noexcept {
    if (!text) return true;
    size_t n = std::strlen(text);
    size_t room = static_cast<size_t>(N - 1 - used);
    size_t take = n < room ? n : room;
    std::memcpy(buffer + used, text, take);
    used += static_cast<int>(take);
    buffer[used] = 0;
    return take == n;
  }

  /**
   * Appends printf-formatted text (at most kFormatLimit characters per call)
   * and keeps only what still fits; false when the result was cut.
   */
  bool appendFormat(const char* format, ...) noexcept __attribute__((format(printf, 2, 3))) {
    if (!format) return true;
    int room = N - used;  // includes the terminator
    if (room > kFormatLimit + 1) room = kFormatLimit + 1;
    va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(buffer + used, static_cast<size_t>(room), format, args);
    va_end(args);
    if (wanted < 0) {
      buffer[used] = 0;
      return false;
    }
    int written = wanted < room ? wanted : room - 1;
    used += written;
    buffer[used] = 0;
    return wanted == written;
  }

 private:
  char buffer[N];
  int used = 0;
};

}  // namespace Core
