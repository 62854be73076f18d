#pragma once
// The text library's XML parser (made through CreateXmlParser): expat behind
// IXmlParser, with the refusals and bounds of xmllibrary.h.

#include <atomic>
#include <cstdint>

#include "platform/text/xmllibrary.h"

class TextXmlParser final : public IXmlParser {
 public:
  TextXmlParser() = default;
  TextXmlParser(const TextXmlParser&) = delete;
  TextXmlParser& operator=(const TextXmlParser&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return ++count_; }
  int32_t release() override;

  void setHandler(IXmlHandler* handler) override { handler_ = handler; }
  void setOption(bool value) override { dropWhitespace_ = value; }
  tresult parse(IStream* stream) override;

 private:
  ~TextXmlParser() = default;

  std::atomic<int32_t> count_{1};
  IXmlHandler* handler_ = nullptr;
  bool dropWhitespace_ = false;
};
