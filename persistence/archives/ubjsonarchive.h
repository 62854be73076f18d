#pragma once
// The UBJSON archive: the JSON archive's mapping in binary JSON (standard
// big-endian UBJSON without optimised containers), through the text
// library's UBJSON writer and parser. Everything but the format code, the
// writer and the parser is JsonArchive's.

#include "core/object/objectreference.h"
#include "persistence/archives/jsonarchive.h"

class UBJsonArchive : public JsonArchive {
 public:
  static constexpr const char* kMimeType = "application/ubjson";

  /// Over stream (lent; see Archive).
  explicit UBJsonArchive(IStream* stream) : JsonArchive(stream) {}

  /// 3.
  int32_t getFormat() const override { return kUBJsonFormat; }
  /// A new UBJSON writer with option 2 when kBinaryOption is set; null when
  /// the stream is null.
  [[nodiscard]] ObjectReference<IAttributeHandler> createWriter() override;

 protected:
  [[nodiscard]] tresult parse(Reader& reader) override;
};
