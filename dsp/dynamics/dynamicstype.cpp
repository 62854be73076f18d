/*
 * Maps a type name to its code by position in kNames, whose order must therefore match the enum:
 * "expander" gives 1.
 */
#include "dsp/dynamics/dynamicstype.h"

#include "core/text/string.h"
#include "platform/text/istring.h"

int32_t DynamicsType::fromName(const String& text) {
  static const char* const kNames[] = {"Compressor", "Expander", "CompLimiter", "ExpanderComp", "InnerRange"};
  for (int32_t type = 0; type < static_cast<int32_t>(sizeof kNames / sizeof kNames[0]); ++type)
    if (text.compare(String(kNames[type]), kStringIgnoreCase) == 0) return type;
  return kCompressor;
}
