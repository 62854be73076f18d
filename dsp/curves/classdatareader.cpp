/*
 * Looks up class data entries by name or index and checks their kind before converting them, so
 * callers need no checks of their own.
 */
#include "dsp/curves/classdatareader.h"

#include <algorithm>
#include <cmath>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectvalue.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

const Variant* valueOf(const Attributes& list, const char* name) {
  Attribute* a = list.lookup(CString(name));
  return a ? &a->getValue() : nullptr;
}

}  // namespace

bool ClassDataReader::readFloat(const Attributes& list, const char* name, float& out) {
  const Variant* v = valueOf(list, name);
  // Finiteness is tested after the conversion to float, so a double such as 1e300, too large for a
  // float, is refused too.
  if (!v || !v->isNumeric() || !std::isfinite(v->asFloat())) return false;
  out = v->asFloat();
  return true;
}

int32_t ClassDataReader::readCount(const Attributes& list, const char* name, int32_t max) {
  const Variant* v = valueOf(list, name);
  if (!v || !v->isNumeric()) return 0;
  // Clamped in 64 bits before narrowing: 5000000000 with max 100 gives 100, not a wrapped value.
  // max must not be negative.
  return static_cast<int32_t>(std::clamp<int64_t>(v->asInt64(), 0, max));
}

bool ClassDataReader::readText(const Attributes& list, const char* name, String& out) {
  const Variant* v = valueOf(list, name);
  // Unlike readFloat, this overwrites out on failure too, so no earlier text survives.
  out = v && v->isString() ? v->asString() : String();
  return v && v->isString();
}

Attributes* ClassDataReader::listAt(const AttributeQueue& queue, int32_t index) {
  Attribute* entry = queue.getEntry(index);
  return entry ? objectOf<Attributes>(entry->getValue()) : nullptr;
}

bool ClassDataReader::textAt(const AttributeQueue& queue, int32_t index, String& out) {
  Attribute* entry = queue.getEntry(index);
  const bool isText = entry && entry->getValue().isString();
  out = isText ? entry->getValue().asString() : String();
  return isText;
}
