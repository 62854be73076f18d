#pragma once
// Binary JSON output of the simulator's trees.

#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/json/binarystreamaccessor.h"
#include "simulator/core/json/containerkinds.h"

namespace Core::Text::Json {

/// A `Core::AttributeHandler` that writes the events as binary JSON (the
/// UBJSON markers, big-endian numbers, no optimised containers):
/// - member names: the length as "i" (1..127), "U" (128..255), "I" (to 32767)
///   or "l", then the bytes, without an "S" marker;
/// - integers in the smallest of "i", "U", "I", "l", "L" (values below
///   -2147483647 or above 2147483647 take "L");
/// - doubles as "d" float32; only finite values beyond the float32 range
///   are written as "D" float64, since "d" would turn them into infinity;
/// - strings as "S", the length as an integer, the bytes (null as "S" "i" 0);
/// - "T"/"F", "Z", "{" "}", "[" "]".
///
/// A member name is written exactly when the event lies inside an object,
/// so an attribute with an empty name is written with the length 0 and reads
/// back; names of array items and of the top-level container are not written.
///
/// Bytes are collected in a 4096-byte buffer and handed to the stream when
/// it is full, when the top-level container closes (so after `emit` of a
/// tree everything has reached the stream), on `flush` and on destruction.
/// The first failed write makes `isOk` false for good and stops all further
/// output; every later event answers false. Flags are ignored.
class BinaryWriter : public Core::AttributeHandler {
 public:
  /// Writes to `stream` (borrowed, must outlive the writer), big-endian.
  explicit BinaryWriter(Core::IO::Stream& stream) noexcept;
  ~BinaryWriter();
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;

  bool beginObject(const char* name, int flags) override;
  bool endObject(const char* name, int flags) override;
  bool beginArray(const char* name, int flags) override;
  bool endArray(const char* name, int flags) override;
  bool stringValue(const char* name, const char* text, int flags) override;
  bool boolValue(const char* name, bool value, int flags) override;
  bool doubleValue(const char* name, double value, int flags) override;
  bool intValue(const char* name, int64_t value, int flags) override;
  bool nullValue(const char* name, int flags) override;

  /// True while every write so far has succeeded: the result of a document
  /// once its top-level container has closed.
  bool isOk() const noexcept { return ok; }

  /// Hands the collected bytes to the stream now; answers `isOk`.
  [[nodiscard]] bool flush() { return finish(); }

 private:
  bool putName(const char* name);
  void putLength(uint64_t length);
  void putInteger(int64_t value);
  void put(const void* bytes, std::size_t count);
  void putByte(unsigned char byte) { put(&byte, 1); }
  bool finish();
  bool pushKind(bool isObject);

  Core::IO::BinaryStreamAccessor accessor;
  bool ok = true;
  unsigned char staging[4096];
  std::size_t staged = 0;
  ContainerKinds containers;
};

}  // namespace Core::Text::Json
