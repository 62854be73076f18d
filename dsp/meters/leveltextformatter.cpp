/*
 * Turns a level into text, with a minus infinity sign for silence and otherwise a precision that
 * is fixed or follows the level.
 */
#include "dsp/meters/leveltextformatter.h"

#include <cmath>
#include <cstdio>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/paramsmath.h"

bool LevelTextFormatter::print(String& text, const Variant& value) const {
  static const char16_t kMinusInfinity[] = {u'-', u'\u221E', 0};
  float v = value.isNumeric() ? ParamsMath::narrow(value.asDouble()) : 0.f;
  if (std::isnan(v) || v <= floor_) {
    text = String(kMinusInfinity);
    return true;
  }
  int32_t decimals = decimals_;
  // With a floor below -100: "-6.00", "-10.0", "-100".
  if (decimals < 0) decimals = v > -10.f ? 2 : (v > -100.f ? 1 : 0);
  // The cap bounds the text: a float has at most 39 digits before the point, so buffer suffices.
  if (decimals > 20) decimals = 20;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), static_cast<double>(v));
  text = String(buffer);
  return true;
}
