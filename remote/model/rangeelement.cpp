/*
 * Reads a range's numbers and texts into info_, notes in presence_ which numbers were really read,
 * and writes info_ back as text. Writing puts out all five numbers, defaulted ones included, and
 * does not consult presence_.
 */
#include "remote/model/rangeelement.h"

#include <cstdio>

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

namespace {

std::string numberText(double value) {
  char buffer[64];
  // "%lf" keeps six digits after the point: 0.25 becomes "0.250000", while 0.0000001 becomes
  // "0.000000".
  std::snprintf(buffer, sizeof buffer, "%lf", value);
  return buffer;
}

}  // namespace

bool RangeElement::readAttributes(const ElementAttributes& attributes) {
  ModelElement::readAttributes(attributes);
  // Bits of an earlier read must not survive. The numbers themselves do keep their old values
  // where the new text is unreadable.
  presence_ = 0;
  if (ModelWords::parseModelNumber(attributes.get("min"), info_.min)) presence_ |= RangeInfo::kMin;
  if (ModelWords::parseModelNumber(attributes.get("max"), info_.max)) presence_ |= RangeInfo::kMax;
  if (ModelWords::parseModelNumber(attributes.get("mid"), info_.mid)) presence_ |= RangeInfo::kMid;
  if (ModelWords::parseModelNumber(attributes.get("def"), info_.def)) presence_ |= RangeInfo::kDef;
  // Steps go through a double so that they accept the same syntax as the other numbers: "2.9"
  // gives 2, "#10" gives 16.
  double steps = 0.0;
  if (ModelWords::parseModelNumber(attributes.get("steps"), steps)) {
    info_.steps = ModelWords::toInt32(steps);
    presence_ |= RangeInfo::kSteps;
  }
  info_.units = ModelWords::capped(attributes.get("units"), RangeInfo::kNameCapacity);
  info_.curve = ModelWords::capped(attributes.get("curve"), RangeInfo::kNameCapacity);
  // This has to follow the reading of min. The kDef bit stays clear, so ParamElement::getRange
  // still treats def as not given.
  if (!has(RangeInfo::kDef)) info_.def = info_.min;
  return true;
}

void RangeElement::writeRange(ElementAttributes& attributes) const {
  attributes.set("min", numberText(info_.min));
  attributes.set("max", numberText(info_.max));
  attributes.set("mid", numberText(info_.mid));
  attributes.set("def", numberText(info_.def));
  attributes.set("steps", std::to_string(info_.steps));
  attributes.set("units", info_.units);
  attributes.set("curve", info_.curve);
}

bool RangeElement::writeAttributes(ElementAttributes& attributes) const {
  writeRange(attributes);
  return ModelElement::writeAttributes(attributes);
}
