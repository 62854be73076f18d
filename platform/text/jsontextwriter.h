#pragma once
// The text library's JSON text writer (made through JsonStringify): raw UTF-8
// text, numbers in their shortest exact form, indented unless compact.

#include "platform/text/attributeeventwriter.h"

class JsonTextWriter final : public AttributeEventWriter {
 public:
  /// Retains stream (not null); options as JsonStringify.
  JsonTextWriter(IStream* stream, int32_t options);

 protected:
  void writeEntryStart(const Name& name, bool inObject, bool first, int32_t depth) override;
  void writeOpen(bool isArray) override;
  void writeClose(bool isArray, bool empty, int32_t depth) override;
  void writeValue(const VariantValue& value) override;
  void writeDocumentEnd() override;

 private:
  void newLine(int32_t depth);
  /// Appends a quoted JSON text of count UTF-16 characters.
  void appendQuoted(const char16_t* chars, int32_t count);
  /// Appends a quoted JSON text of 8-bit "ASCI" text.
  void appendQuoted(const char* text);
  void appendEscape(unsigned char c);

  bool compact_;
};
