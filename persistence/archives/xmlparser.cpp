/*
 * Runs the library's parser with this object as its event handler. The event methods here accept
 * everything, so a derived reader overrides just those it needs.
 */
#include "persistence/archives/xmlparser.h"

XmlParser::XmlParser() : parser_(adoptReference(CreateXmlParser())) {}

tresult XmlParser::queryInterface(const UID& iid, void** out) {
  return provideInterface<IXmlHandler>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
}

tresult XmlParser::startElement(const IString&, IStringDictionary&) { return kResultOk; }
tresult XmlParser::endElement(const IString&) { return kResultOk; }
tresult XmlParser::characterData(const char16_t*, int32_t) { return kResultOk; }
tresult XmlParser::processingInstruction(const IString&, const IString&) { return kResultOk; }
tresult XmlParser::startCData() { return kResultOk; }
tresult XmlParser::endCData() { return kResultOk; }

tresult XmlParser::parse(IStream* stream, bool option) {
  if (!parser_) return kOutOfMemory;
  parser_->setHandler(this);
  parser_->setOption(option);
  tresult result = parser_->parse(stream);
  // Done on success and failure alike, so the parser holds no handler between two calls.
  parser_->setHandler(nullptr);
  return result;
}
