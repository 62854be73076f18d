/*
 * Reads and writes the model's namespace and localization, both cut to kNameCapacity, and leaves
 * the id to the base class. The three sections are child elements and take no part here.
 */
#include "remote/model/modelrootelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool ModelRootElement::readAttributes(const ElementAttributes& attributes) {
  namespace_ = ModelWords::capped(attributes.get("namespace"), kNameCapacity);
  localization_ = ModelWords::capped(attributes.get("localization"), kNameCapacity);
  return ModelElement::readAttributes(attributes);
}

bool ModelRootElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("namespace", namespace_);
  attributes.set("localization", localization_);
  return ModelElement::writeAttributes(attributes);
}
