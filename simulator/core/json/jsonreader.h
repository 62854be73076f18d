#pragma once
// JSON text input of the simulator's trees.

#include <cstdint>

#include "base/io/stream.h"
#include "simulator/core/attributes/textarena.h"

namespace Core {
class AttributeHandler;
}

namespace Core::Text::Json {

class ErrorHandler;

/// Parses one JSON document from a stream and sends it as events to a
/// `Core::AttributeHandler`, normally a `Core::Portable::AttributesBuilder`.
///
/// The dialect, kept because peers and stored files rely on it:
/// - the document is an object or an array; what follows it is not examined;
/// - 8-bit text: every byte but the quote, the backslash and NUL is taken as
///   it is (raw control bytes too, as files of earlier versions hold them);
///   the escapes are \" \' \/ \\ \b \f \n \r \t and \uXXXX, which gives the
///   character in UTF-8 (a surrogate pair gives one character of four
///   bytes); a lone or broken surrogate and \u0000 (a text ends at NUL) give
///   U+FFFD; "\u" without four hex digits fails; any other backslash
///   sequence loses the backslash and the letter;
/// - numbers: an optional "-", digits, an optional "." with digits and an
///   exponent; whitespace may stand before the point and around the "e";
///   "2e" without digits is the double 2.0; no leading "+";
/// - literals true, false, null, case-sensitive; true/false as bool events.
///
/// Bounds: containers nest at most `kMaxDepth` deep, one text holds at most
/// `kMaxTextLength` bytes and one number `kMaxNumberLength` characters.
/// Integers outside the signed 64-bit range are read as the nearest double;
/// numbers beyond the double range fail instead of wrapping. Numbers are
/// converted exactly (correctly rounded).
///
/// Failure: `parseDocument` answers false; events sent before the failure
/// stay with the handler (a builder's target keeps what was read) and the
/// open containers get no end events. A handler event that answers false
/// fails the parse as well.
class Reader {
 public:
  static constexpr int kBufferSize = 4096;
  static constexpr int kMaxDepth = 256;
  static constexpr std::size_t kMaxTextLength = 16u * 1024 * 1024;
  static constexpr int kMaxNumberLength = 1024;

  /// Reads from `stream` and sends to `handler`; both are borrowed and
  /// must outlive the reader. `errorHandler` (optional, borrowed) is told
  /// where a failed parse gave up.
  Reader(Core::IO::Stream& stream, Core::AttributeHandler& handler, ErrorHandler* errorHandler = nullptr) noexcept;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  /// Reads one whole document; true when it was well formed.
  [[nodiscard]] bool parseDocument();

 private:
  static constexpr std::size_t kNoName = ~std::size_t(0);

  bool parseValue(std::size_t name, int depth);
  bool parseObject(std::size_t name, int depth);
  bool parseArray(std::size_t name, int depth);
  bool parseString(std::size_t& text);
  bool readHex4(unsigned& unit);
  bool appendUtf8(unsigned codePoint);
  bool parseNumber(std::size_t name);
  void skipWhitespace();
  void advance();
  void refill();
  bool expectLiteral(const char* text);
  const char* nameAt(std::size_t offset) const { return offset == kNoName ? "" : arena.at(offset); }

  Core::IO::Stream& stream;
  Core::AttributeHandler& handler;
  ErrorHandler* errorHandler;
  unsigned char buffer[kBufferSize];
  int count = 0;
  int position = 0;
  int64_t consumed = 0;  // bytes of the blocks before the current one
  int current = 0;
  bool ended = false;
  TextArena arena;
};

}  // namespace Core::Text::Json
