#pragma once
// Binary JSON input of the simulator's trees.

#include <cstdint>

#include "base/io/stream.h"
#include "simulator/core/attributes/textarena.h"

namespace Core {
class AttributeHandler;
}

namespace Core::Text::Json {

class ErrorHandler;

/// Parses one binary JSON document (UBJSON markers, big-endian numbers)
/// from a stream and sends it as events to a `Core::AttributeHandler`,
/// normally a `Core::Portable::AttributesBuilder`.
///
/// Accepted: "{" "}" "[" "]" "Z" "T" "F" "i" "U" "I" "l" "L" "d" (float32,
/// widened) "D" (float64) "S" "C" (one character, as a string), and "N"
/// (no-op) wherever a marker is expected and after a member name. Member
/// names are a length (integer marker and payload, optionally preceded by
/// "S") and bytes. Refused: "H", the optimised container headers "$" and
/// "#", and every other byte. The document is an object or an array.
///
/// Bounds: containers nest at most `kMaxDepth` deep; a string or name longer
/// than `kMaxTextLength` bytes or with a negative length fails at once,
/// before anything is read for it.
///
/// The reader reads ahead in blocks of 4096 bytes and, when the document
/// ends (well formed or not), seeks the stream back to the byte after the
/// last one it used, so what follows the document stays unread (a stream
/// that cannot seek back simply keeps those bytes consumed).
///
/// Failure: `parseDocument` answers false; events sent before the failure
/// stay with the handler and the open containers get no end events. A
/// handler event that answers false fails the parse as well.
class BinaryReader {
 public:
  static constexpr int kBufferSize = 4096;
  static constexpr int kMaxDepth = 256;
  static constexpr std::size_t kMaxTextLength = 16u * 1024 * 1024;

  /// Reads from `stream` and sends to `handler`; both are borrowed and
  /// must outlive the reader. `errorHandler` (optional, borrowed) is told
  /// where a failed parse gave up.
  BinaryReader(Core::IO::Stream& stream, Core::AttributeHandler& handler,
               ErrorHandler* errorHandler = nullptr) noexcept;
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  /// Reads one whole document; true when it was well formed.
  [[nodiscard]] bool parseDocument();

 private:
  static constexpr std::size_t kNoName = ~std::size_t(0);

  bool parseValue(std::size_t name, int depth);
  bool parseObject(std::size_t name, int depth);
  bool parseArray(std::size_t name, int depth);
  bool parseString(std::size_t& text);
  bool parseInteger(int64_t& value);
  bool parseFloat(double& value);
  void nextMarker();
  bool readBytes(void* out, std::size_t count);
  bool fill();
  const char* nameAt(std::size_t offset) const { return offset == kNoName ? "" : arena.at(offset); }

  Core::IO::Stream& stream;
  Core::AttributeHandler& handler;
  ErrorHandler* errorHandler;
  unsigned char buffer[kBufferSize];
  int count = 0;
  int position = 0;
  int64_t used = 0;  // bytes taken from the stream and used up
  int marker = 0;
  bool ended = false;
  TextArena arena;
};

}  // namespace Core::Text::Json
