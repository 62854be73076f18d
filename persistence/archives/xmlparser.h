#pragma once
// The framework's wrapper around the text library's XML parser: a counted
// handler whose event operations answer 0 (go on) unless a reader overrides
// them, with the parser it drives.
//
// Readers derive from it and override the events they need; the XML archive
// reader and the component-model reader do so.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "platform/text/xmllibrary.h"

class XmlParser : public Unknown, public IXmlHandler {
 public:
  /// Makes the text library's parser (owned).
  XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  // IXmlHandler: every event goes on (0).
  tresult startElement(const IString& name, IStringDictionary& attributes) override;
  tresult endElement(const IString& name) override;
  tresult characterData(const char16_t* chars, int32_t count) override;
  tresult processingInstruction(const IString& target, const IString& data) override;
  tresult startCData() override;
  tresult endCData() override;

  /// Reads stream (lent) with this object as handler and the parser's
  /// boolean option; detaches the handler afterwards. Answers the parser's
  /// result (kResultOk for a well-formed document every event accepted),
  /// kOutOfMemory when no parser could be made.
  [[nodiscard]] tresult parse(IStream* stream, bool option);

 private:
  ObjectReference<IXmlParser> parser_;
};
