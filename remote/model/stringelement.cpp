/*
 * Reads and writes the text of one string entry, shortening it on reading only, and returns what
 * ModelElement answers for the remaining attributes.
 */
#include "remote/model/stringelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool StringElement::readAttributes(const ElementAttributes& attributes) {
  text_ = ModelWords::capped(attributes.get("text"), kTextCapacity);
  return ModelElement::readAttributes(attributes);
}

bool StringElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("text", text_);
  return ModelElement::writeAttributes(attributes);
}
