/*
 * Holds the capped href of an include as text; nothing is opened or resolved here.
 */
#include "remote/model/includeelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool IncludeElement::readAttributes(const ElementAttributes& attributes) {
  href_ = ModelWords::capped(attributes.get("href"), kHrefCapacity);
  return ModelElement::readAttributes(attributes);
}

bool IncludeElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("href", href_);
  return ModelElement::writeAttributes(attributes);
}
