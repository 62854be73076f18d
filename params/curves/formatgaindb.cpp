/*
 * Formats a level with one decimal, so 3 becomes "+3.0 dB"; non-numeric input counts as 0 dB, and
 * levels below -144 read "-oo dB".
 */
#include "params/curves/formatgaindb.h"

#include <cmath>
#include <cstdio>

#include "core/text/string.h"
#include "core/values/variant.h"

String formatGainDb(const Variant& value) {
  static const String kSilence("-oo dB");
  double db = value.isNumeric() ? value.asDouble() : 0.0;
  if (db < -144.0 || static_cast<float>(std::pow(10.0, db / 20.0)) == 0.f) return kSilence;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, db > 0.0 ? "+%.1f dB" : "%.1f dB", db);
  return String(buffer);
}
