/*
 * Reads and writes the path, name text and flag filter of a repetition over parameters, cutting
 * both texts to kNameCapacity.
 */
#include "remote/model/foreachparamelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool ForEachParamElement::readAttributes(const ElementAttributes& attributes) {
  component_ = ModelWords::capped(attributes.get("component"), kNameCapacity);
  name_ = ModelWords::capped(attributes.get("name"), kNameCapacity);
  // Flag words become bits through the same name table that writeAttributes uses to turn them back
  // into words.
  flags_ = ModelWords::parseFlagWords(attributes.get("flags"), ModelWords::kParamFlagNames);
  return ModelElement::readAttributes(attributes);
}

bool ForEachParamElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("component", component_);
  attributes.set("name", name_);
  attributes.set("flags", ModelWords::formatFlagWords(flags_, ModelWords::kParamFlagNames));
  return ModelElement::writeAttributes(attributes);
}
