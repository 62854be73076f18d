/*
 * Moves a template's names, flag words and storage tag between attributes and members, with
 * ModelElement handling the rest. The writing sits in writeTemplate so that a subclass can put out
 * these attributes without those of ModelElement.
 */
#include "remote/model/templateelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool TemplateElement::readAttributes(const ElementAttributes& attributes) {
  inherit_ = ModelWords::capped(attributes.get("inherit"), kNameCapacity);
  paramList_ = ModelWords::capped(attributes.get("paramlist"), kNameCapacity);
  className_ = ModelWords::capped(attributes.get("classname"), kNameCapacity);
  classFallback_ = ModelWords::capped(attributes.get("classfallback"), kNameCapacity);
  classData_ = ModelWords::capped(attributes.get("classdata"), kNameCapacity);
  // The table's bits must match the Flags enum: "public mutable" gives 0x1 | 0x2 = 0x3.
  flags_ = ModelWords::parseFlagWords(attributes.get("flags"), ModelWords::kTemplateFlagNames);
  ModelWords::parseModelInteger(attributes.get("storagetag"), storageTag_);
  return ModelElement::readAttributes(attributes);
}

void TemplateElement::writeTemplate(ElementAttributes& attributes) const {
  attributes.set("inherit", inherit_);
  attributes.set("paramlist", paramList_);
  attributes.set("classname", className_);
  attributes.set("classfallback", classFallback_);
  attributes.set("classdata", classData_);
  attributes.set("flags", ModelWords::formatFlagWords(flags_, ModelWords::kTemplateFlagNames));
  // 0 stands for no tag and is left out. A new element reading the result finds no attribute and
  // keeps its initial 0, so the value survives the round trip.
  if (storageTag_ != 0) attributes.set("storagetag", std::to_string(storageTag_));
}

bool TemplateElement::writeAttributes(ElementAttributes& attributes) const {
  writeTemplate(attributes);
  return ModelElement::writeAttributes(attributes);
}
