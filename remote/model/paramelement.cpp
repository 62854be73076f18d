/*
 * Reads a parameter's attributes on top of the range values of its base class, writes them back,
 * and merges its own range with a named one on request. Reading fills info_ and the presence bits,
 * and getRange relies on those bits to decide which own numbers win. The named range is looked up
 * at each getRange call and is not stored here.
 */
#include "remote/model/paramelement.h"

#include <cmath>

#include "remote/model/elementattributes.h"
#include "remote/model/modelrootelement.h"
#include "remote/model/modelwords.h"

bool ParamElement::readAttributes(const ElementAttributes& attributes) {
  // This must run first, because the rounding below works on the info_ it fills, including a def
  // taken from min.
  RangeElement::readAttributes(attributes);
  name_ = ModelWords::capped(attributes.get("name"), kNameCapacity);
  short_ = ModelWords::capped(attributes.get("short"), kShortCapacity);
  typeCode_ = ModelWords::parseParamType(attributes.get("type"));
  range_ = ModelWords::capped(attributes.get("range"), kRangeCapacity);
  className_ = ModelWords::capped(attributes.get("classname"), kNameCapacity);
  flags_ = ModelWords::parseFlagWords(attributes.get("flags"), ModelWords::kParamFlagNames);
  // The bit is added after flags_ has been assigned, or the assignment would erase it. A tag given
  // as "0" sets it too.
  if (ModelWords::parseModelInteger(attributes.get("tag"), tag_)) flags_ |= kHasTag;
  // Code 1 is "int": a min of -2.5 becomes -3, a max of 7.9 becomes 7.
  if (typeCode_ == 1) {
    info_.min = std::floor(info_.min);
    info_.max = std::floor(info_.max);
    info_.def = std::floor(info_.def);
  }
  return true;
}

bool ParamElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("name", name_);
  attributes.set("type", ModelWords::paramTypeWord(typeCode_));
  attributes.set("flags", ModelWords::formatFlagWords(flags_, ModelWords::kParamFlagNames));
  attributes.set("range", range_);
  attributes.set("classname", className_);
  writeRange(attributes);
  return ModelElement::writeAttributes(attributes);
}

void ParamElement::getRange(RangeInfo& out) {
  out = info_;
  if (range_.empty()) return;
  ModelRootElement* root = getDocument();
  ModelElement* definitions = root ? root->getDefinitions() : nullptr;
  ModelElement* named = definitions ? definitions->findChildById(range_) : nullptr;
  if (!named || !named->is(ElementType::kRange)) return;
  out = static_cast<RangeElement*>(named)->getInfo();
  // Presence decides, not the value, so an own default cannot displace a named number. With a
  // named range 0 to 10 and only max = 5 given here, the result is 0 to 5, and def stays the named
  // one.
  if (has(RangeInfo::kMin)) out.min = info_.min;
  if (has(RangeInfo::kMax)) out.max = info_.max;
  if (has(RangeInfo::kMid)) out.mid = info_.mid;
  if (has(RangeInfo::kDef)) out.def = info_.def;
  if (has(RangeInfo::kSteps)) out.steps = info_.steps;
  if (!info_.units.empty()) out.units = info_.units;
  if (!info_.curve.empty()) out.curve = info_.curve;
}
