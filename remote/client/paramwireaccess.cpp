#include "remote/client/paramwireaccess.h"

#include <cmath>
#include <string>

#include "core/formatters/iformatter.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/curves/iparamcurve.h"
#include "params/parameters/icolorparam.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/parameter.h"
#include "params/parameters/paramref.h"
#include "params/parameters/sharedparamparts.h"
#include "params/paramsmath.h"

namespace {

/// True when x survives the conversion to what the parameter holds. An
/// integer parameter (its minimum answers an integer) keeps the low 32 bits
/// of a number, so a bound beyond them would wrap (4294967296 becomes 0 and
/// the range turns upside down); a floating-point one holds every float.
bool fitsParameter(const Variant& held, float x) {
  if (!held.isInt()) return true;
  const double truncated = std::trunc(static_cast<double>(x));
  return static_cast<double>(ParamsMath::truncateToInt32(truncated)) == truncated;
}

}  // namespace

float ParamWireAccess::getDisplayPosition(IParameter* parameter) {
  return static_cast<float>(ParamRef(parameter).getDisplayNormalized());
}

void ParamWireAccess::setDisplayPosition(IParameter* parameter, float position) {
  if (!std::isfinite(position)) return;
  ParamRef(parameter).setDisplayNormalized(position, false);
}

float ParamWireAccess::displayPositionOf(IParameter* parameter, const Variant& value) {
  if (!parameter) return 0.f;
  return static_cast<float>(ParamRef(parameter).mapNormalized(parameter->toNormalized(value)));
}

uint32_t ParamWireAccess::getColor(IParameter* parameter) {
  auto color = queryReference<IColorParam>(parameter);
  if (!color) return kNoColor;
  uint32_t word = kNoColor;
  color->getColor(word);
  return word;
}

bool ParamWireAccess::setColor(IParameter* parameter, uint32_t word) {
  auto color = queryReference<IColorParam>(parameter);
  if (!color) return false;
  color->setColor(word, false);
  return true;
}

void ParamWireAccess::getText(IParameter* parameter, char* field, int32_t size) {
  if (size <= 0) return;
  field[0] = 0;
  if (!parameter) return;
  String text;
  parameter->toString(text);
  if (text.toCString(TextEncoding::UTF8, field, size) < 0) field[0] = 0;
}

void ParamWireAccess::setText(IParameter* parameter, std::string_view text) {
  if (!parameter) return;
  parameter->fromString(String(std::string(text).c_str(), TextEncoding::UTF8), false);
}

bool ParamWireAccess::replaceEntries(IParameter* parameter, const std::vector<String>& entries) {
  // A list parameter of this library holds the texts once for every
  // speaker that announces them.
  if (auto* own = unknownCast<ListParam>(parameter)) {
    (void)own->assignTexts(entries);
    return true;
  }
  auto list = queryReference<IListParam>(parameter);
  if (!list) return false;
  list->removeAll();
  for (const String& entry : entries) list->appendString(entry, -1);
  return true;
}

std::vector<String> ParamWireAccess::splitEntries(std::string_view text) {
  std::vector<String> pieces;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view piece = text.substr(0, end);
    if (!piece.empty()) pieces.emplace_back(std::string(piece).c_str(), TextEncoding::UTF8);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return pieces;
}

bool ParamWireAccess::applyRange(IParameter* parameter, float min, float max, float mid, float def,
                                 std::string_view curveName, std::string_view units) {
  if (!parameter) return false;
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(mid) || !std::isfinite(def) || min > max)
    return false;
  Variant held;
  parameter->getMin(held);
  if (!fitsParameter(held, min) || !fitsParameter(held, max) || !fitsParameter(held, def)) return false;
  parameter->setMin(Variant(min));
  parameter->setMax(Variant(max));
  parameter->setDefault(Variant(def));

  // Every speaker of a model announces the same ranges: they share one
  // formatter and curve per range rather than each making its own.
  ObjectReference<IFormatter> formatter;
  if (!units.empty()) formatter = SharedParamParts::formatter(units, min, max);
  parameter->setFormatter(formatter.get());

  ObjectReference<IParamCurve> curve;
  if (!curveName.empty()) curve = SharedParamParts::curve(curveName, min, max, mid);
  parameter->setCurve(curve.get());

  if (auto* framework = unknownCast<Parameter>(parameter)) framework->signalRangeChanged();
  return true;
}
