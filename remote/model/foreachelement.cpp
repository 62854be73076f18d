/*
 * Reads and writes the bounds of a repetition as decimal text; how many repetitions they may span
 * is not checked here.
 */
#include "remote/model/foreachelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

bool ForEachElement::readAttributes(const ElementAttributes& attributes) {
  double value = 0.0;
  // When parsing fails the field keeps its value, which is 0 in a new element.
  if (ModelWords::parseModelNumber(attributes.get("min"), value)) min_ = ModelWords::toInt32(value);
  value = 0.0;
  if (ModelWords::parseModelNumber(attributes.get("max"), value)) max_ = ModelWords::toInt32(value);
  return ModelElement::readAttributes(attributes);
}

bool ForEachElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("min", std::to_string(min_));
  attributes.set("max", std::to_string(max_));
  return ModelElement::writeAttributes(attributes);
}
