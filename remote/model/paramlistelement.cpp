/*
 * Reads and writes the two list names and the first tag of a parameter list, then leaves the
 * remaining attributes to ModelElement.
 */
#include "remote/model/paramlistelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool ParamListElement::readAttributes(const ElementAttributes& attributes) {
  inherit_ = ModelWords::capped(attributes.get("inherit"), kNameCapacity);
  mixin_ = ModelWords::capped(attributes.get("mixin"), kNameCapacity);
  // The result can be ignored: unreadable text leaves startTag_ as it was, which is 0 on a new
  // element.
  ModelWords::parseModelInteger(attributes.get("starttag"), startTag_);
  return ModelElement::readAttributes(attributes);
}

bool ParamListElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("inherit", inherit_);
  attributes.set("mixin", mixin_);
  attributes.set("starttag", std::to_string(startTag_));
  return ModelElement::writeAttributes(attributes);
}
