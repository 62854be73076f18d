/*
 * Reaches the type-specific parts of a parameter through its runtime cast, so that the code
 * describing and sending parameters needs no knowledge of the concrete classes. Three helpers turn
 * a Parameter into its list, colour or numeric form, and the accessors build on them, giving a
 * neutral answer when the cast gives null. The attribute half reads received values by their kind.
 */
#include "simulator/paramaccess.h"

#include <limits>

#include "base/formatters/formatter.h"
#include "base/interpolators/interpolator.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/params/colorparam.h"
#include "simulator/core/params/listparam.h"
#include "simulator/core/params/numericparam.h"

namespace Korvalis {
namespace ZEL {

using namespace Core::Portable;

namespace {

ListParam* asList(Parameter* parameter) {
  return parameter ? static_cast<ListParam*>(parameter->cast(typeId("LPar"))) : nullptr;
}

ColorParam* asColor(Parameter* parameter) {
  return parameter ? static_cast<ColorParam*>(parameter->cast(typeId("CPar"))) : nullptr;
}

NumericParam* asNumeric(Parameter* parameter) {
  return parameter ? static_cast<NumericParam*>(parameter->cast(typeId("NPar"))) : nullptr;
}

}  // namespace

uint32_t ParamAccess::colorOf(Parameter* parameter) {
  ColorParam* color = asColor(parameter);
  return color ? color->getColor() : 0;
}

void ParamAccess::setColor(Parameter* parameter, uint32_t value) {
  if (ColorParam* color = asColor(parameter)) color->setColor(value, true);
}

int ParamAccess::entryCount(Parameter* parameter) {
  ListParam* list = asList(parameter);
  return list ? list->getEntries().count() : 0;
}

const char* ParamAccess::entry(Parameter* parameter, int index) {
  ListParam* list = asList(parameter);
  const char* text = list ? list->getEntries().at(index) : nullptr;
  return text ? text : "";
}

// This is the row's own table even while a replacement list is in use, so callers ask
// hasReplacement before they rely on it.
const char* const* ParamAccess::sharedTable(Parameter* parameter) {
  ListParam* list = asList(parameter);
  return list ? list->getSharedList().getTable() : nullptr;
}

// Compares addresses, not texts: a replacement list with the same entries still counts as one.
bool ParamAccess::hasReplacement(Parameter* parameter) {
  ListParam* list = asList(parameter);
  return list && &list->getEntries() != &list->getSharedList();
}

// The formatter's name wins over the row's unit, and an empty unit text counts as no unit.
const char* ParamAccess::unitName(Parameter* parameter) {
  if (!parameter) return nullptr;
  if (Core::Formatter* formatter = parameter->getFormatter()) return formatter->getName();
  // A unit the speaker has no formatter of ("gain", "freq", "eqq", "ms") is
  // still its unit: a client shows the value in it.
  const ParamDescriptor* row = parameter->getDescriptor();
  return row && row->unitName && row->unitName[0] ? row->unitName : nullptr;
}

const char* ParamAccess::curveName(Parameter* parameter) {
  NumericParam* numeric = asNumeric(parameter);
  Core::Interpolator* curve = numeric ? numeric->getCurve() : nullptr;
  return curve ? curve->getName() : nullptr;
}

double ParamAccess::curveMid(Parameter* parameter) {
  NumericParam* numeric = asNumeric(parameter);
  Core::Interpolator* curve = numeric ? numeric->getCurve() : nullptr;
  return curve ? curve->getFactor() : 0.0;
}

const Attributes* ParamAccess::objectOf(const Attribute* value) { return value ? value->getAttributes() : nullptr; }

// Null and "" differ on purpose: applySynchronize takes null as "not a text" and goes on to
// numberOf, while "" is applied as a text.
const char* ParamAccess::stringOf(const Attribute* value) {
  if (!value || value->getKind() != AttributeValue::kString) return nullptr;
  const char* text = value->getString();
  return text ? text : "";
}

double ParamAccess::numberOf(const Attribute* value) {
  if (!value) return 0.0;
  // No limit is needed here, since the largest 64-bit integer, about 9.2e18, is far inside the
  // float range.
  if (value->getKind() == AttributeValue::kInt) return static_cast<double>(value->getInt64());
  if (value->getKind() == AttributeValue::kDouble) {
    // Callers narrow the number to float: beyond the float range that
    // conversion is undefined, so the number is held within it.
    const double number = value->getDouble();
    const double limit = std::numeric_limits<float>::max();
    // For example, 1e39 comes back as about 3.4e38, and -1e39 as the negative of that.
    return number > limit ? limit : number < -limit ? -limit : number;
  }
  return 0.0;
}

}  // namespace ZEL
}  // namespace Korvalis
