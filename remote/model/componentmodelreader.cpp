/*
 * Turns the parser's callbacks into a tree of model elements, with current_ as the cursor: a start
 * tag appends a child and moves down to it, an end tag moves back up to the parent. Attributes are
 * read at the start tag, character data later, while the cursor rests on the element. Processing
 * instructions update skip_, and while it is set the other callbacks ignore what they get.
 */
#include "remote/model/componentmodelreader.h"

#include <new>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/ifilesystem.h"
#include "remote/model/componentmodel.h"
#include "remote/model/dataelement.h"
#include "remote/model/elementattributes.h"
#include "remote/model/foreachelement.h"

bool ComponentModelReader::read(ComponentModel& document, const IUrl& url) {
  FileLocation location;
  Url::toLocation(url, location);
  auto stream = ObjectReference<IStream>::adopt(GetFileSystem()->openStream(location, kOpenRead));
  if (!stream) return false;
  // Each call makes its own reader, so the cursor, skip state and element count start afresh for
  // every file.
  auto reader = ObjectReference<ComponentModelReader>::adopt(new (std::nothrow) ComponentModelReader(document));
  if (!reader) return false;
  return reader->parse(stream.get(), true) == kResultOk;
}

tresult ComponentModelReader::startElement(const IString& name, IStringDictionary& attributes) {
  if (skip_) return kResultOk;
  CString elementName(String(const_cast<IString*>(&name)), TextEncoding::UTF8);
  ElementAttributes values(attributes);
  if (!current_) {
    if (!(elementName == "zel:ComponentModel")) return kResultFalse;
    document_.getRoot().readAttributes(values);
    current_ = &document_.getRoot();
    return kResultOk;
  }
  if (++elements_ > ComponentModel::kMaxElements) return kResultFalse;
  ModelElement* element = ElementType::find(elementName.str()).create();
  if (!element) return kOutOfMemory;
  // addChild takes the element over even when it fails, so it must not be deleted here.
  if (!current_->addChild(element)) return kOutOfMemory;
  element->readAttributes(values);
  current_ = element;
  if (element->is(ElementType::kForEach)) {
    const auto* repeated = static_cast<const ForEachElement*>(element);
    // Widened to 64 bits before subtracting, because the span of two 32-bit numbers can overflow.
    // Min 0 and max 999 give 1000 and pass, max 1000 gives 1001 and fails; a max below min gives 0
    // or less and passes.
    if (int64_t{repeated->getMax()} - repeated->getMin() + 1 > ComponentModel::kMaxRepetitions) return kResultFalse;
  }
  return kResultOk;
}

tresult ComponentModelReader::endElement(const IString&) {
  // The root has no parent, so its end tag leaves current_ null.
  if (!skip_ && current_) current_ = current_->getParent();
  return kResultOk;
}

tresult ComponentModelReader::characterData(const char16_t* chars, int32_t count) {
  if (skip_ || !current_ || !current_->is(ElementType::kData)) return kResultOk;
  String text(chars, count);
  text.trimWhitespace();
  if (text.isEmpty()) return kResultOk;
  CString bytes(text, TextEncoding::UTF8);
  auto* data = static_cast<DataElement*>(current_);
  return data->appendText(bytes.str(), static_cast<size_t>(bytes.length())) ? kResultOk : kOutOfMemory;
}

tresult ComponentModelReader::processingInstruction(const IString& target, const IString& data) {
  XmlArchive::evaluateInstruction(skip_, String(const_cast<IString*>(&target)), String(const_cast<IString*>(&data)));
  return kResultOk;
}
