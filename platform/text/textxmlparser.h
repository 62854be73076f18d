#pragma once
// The text library's XML parser (made through CreateXmlParser): expat behind
// IXmlParser, with the refusals and bounds of xmllibrary.h.

#include <cstdint>

#include "platform/text/unknownimplementation.h"
#include "platform/text/xmllibrary.h"

class TextXmlParser final : public UnknownImplementation<IXmlParser> {
 public:
  TextXmlParser() = default;
  TextXmlParser(const TextXmlParser&) = delete;
  TextXmlParser& operator=(const TextXmlParser&) = delete;

  void setHandler(IXmlHandler* handler) override { handler_ = handler; }
  void setOption(bool value) override { dropWhitespace_ = value; }
  [[nodiscard]] tresult parse(IStream* stream) override;

 private:
  ~TextXmlParser() = default;

  IXmlHandler* handler_ = nullptr;
  bool dropWhitespace_ = false;
};
