/*
 * Keeps a type word and a text that grows piece by piece; only the type and id travel through the
 * attribute list.
 */
#include "remote/model/dataelement.h"

#include <new>

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool DataElement::appendText(const char* bytes, size_t count) {
  try {
    // An append that throws leaves the string unchanged, so the earlier text survives a failure.
    text_.append(bytes, count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool DataElement::readAttributes(const ElementAttributes& attributes) {
  type_ = ModelWords::capped(attributes.get("type"), kTypeCapacity);
  return ModelElement::readAttributes(attributes);
}

bool DataElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("type", type_);
  return ModelElement::writeAttributes(attributes);
}
