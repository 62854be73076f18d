#pragma once
// The text library's UBJSON writer (made through UBJsonWrite): standard
// big-endian UBJSON without optimised containers.

#include "platform/text/attributeeventwriter.h"

class UBJsonWriter final : public AttributeEventWriter {
 public:
  /// Retains stream (not null).
  explicit UBJsonWriter(IStream* stream);

 protected:
  void writeEntryStart(const Name& name, bool inObject, bool first, int32_t depth) override;
  void writeOpen(bool isArray) override;
  void writeClose(bool isArray, bool empty, int32_t depth) override;
  void writeValue(const VariantValue& value) override;

 private:
  /// An integer with the smallest marker that holds it.
  void appendInteger(int64_t value);
  /// A length and the bytes of scratch_ (a name, or the payload of 'S').
  void appendScratch();
  template <class T>
  void appendBigEndian(T value);

  std::string scratch_;
};
