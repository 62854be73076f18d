/*
 * Reads and writes the three texts a component adds to a template element's attributes.
 */
#include "remote/model/componentelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool ComponentElement::readAttributes(const ElementAttributes& attributes) {
  template_ = ModelWords::capped(attributes.get("template"), kNameCapacity);
  name_ = ModelWords::capped(attributes.get("name"), kNameCapacity);
  group_ = ModelWords::capped(attributes.get("group"), kNameCapacity);
  // The three fields above are already set even when the base class answers false.
  return TemplateElement::readAttributes(attributes);
}

bool ComponentElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("template", template_);
  attributes.set("name", name_);
  attributes.set("group", group_);
  return TemplateElement::writeAttributes(attributes);
}
