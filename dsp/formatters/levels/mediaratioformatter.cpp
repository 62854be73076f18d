/*
 * Prints a ratio with the smaller side as 1, in rounded tenths, and scans the two sides around a
 * colon back into a quotient.
 */
#include "dsp/formatters/levels/mediaratioformatter.h"

#include <cmath>

#include "core/text/string.h"
#include "core/values/variant.h"

bool MediaRatioFormatter::print(String& text, const Variant& value) const {
  const float r = readFloat(value);
  if (r == 1.f) {
    text = String("1 : 1");
  } else if (r > 1.f) {
    // For r = 4 this is 40.5, truncated to 40 and shown as 4.0. Near the float maximum r * 10
    // overflows to infinity, so the next line repeats the sum in double precision.
    float tenths = r * 10.f + 0.5f;
    double shown = std::isfinite(tenths) ? std::trunc(tenths) * 0.1f : std::trunc(r * 10.0 + 0.5) * 0.1;
    printFormatted(text, "%2.1f : 1", shown);
  } else {
    // Dividing 10 rather than 1 gives the inverse in tenths: r = 0.5 yields 20, shown as "1 :
    // 2.0". A ratio of 0 divides to infinity and takes the branch below.
    const float inverse = 10.f / r;
    if (!std::isfinite(inverse))
      text = String("0 : 1");
    else
      printFormatted(text, "1 : %2.1f", static_cast<double>(std::trunc(inverse + 0.5f) * 0.1f));
  }
  return true;
}

bool MediaRatioFormatter::scan(Variant& value, const String& text) const {
  const int32_t colon = text.find(String(":"));
  double left = 1, right = 1;
  // The results are ignored because a side that cannot be read keeps its preset 1: "4 : x" gives 4
  // / 1.
  readLeadingNumber(colon < 0 ? text : text.subString(0, colon), left);
  readLeadingNumber(colon < 0 ? text : text.subString(colon + 1), right);
  if (right == 0) return false;
  const double ratio = left / right;
  if (!std::isfinite(ratio)) return false;
  value = ratio;
  return true;
}
