#pragma once
// The text library's XML writer (made through CreateXmlWriter): UTF-8 text,
// two spaces of indentation per level, output gathered and handed to the
// stream in pieces.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/unknownimplementation.h"
#include "platform/text/xmllibrary.h"

class TextXmlWriter final : public UnknownImplementation<IXmlWriter> {
 public:
  TextXmlWriter() = default;
  TextXmlWriter(const TextXmlWriter&) = delete;
  TextXmlWriter& operator=(const TextXmlWriter&) = delete;

  [[nodiscard]] tresult beginDocument(IStream* stream, TextEncoding encoding) override;
  tresult startElement(const IString& name, const IStringDictionary* attributes, bool empty) override;
  tresult endElement(const IString& name) override;
  [[nodiscard]] tresult writeCData(IStream* data, const TextEncoding* encoding) override;
  int32_t getDepth() const override { return static_cast<int32_t>(open_.size()); }
  [[nodiscard]] tresult endDocument() override;

 private:
  ~TextXmlWriter();

  struct Open {
    std::string name;
    bool hasChildren;
  };

  [[nodiscard]] bool flush(bool all);
  void newLine(size_t depth);

  IStream* stream_ = nullptr;
  std::string out_;
  std::vector<Open> open_;
  bool rootWritten_ = false;
  bool failed_ = false;
};
