/*
 * Works out which default a parameter really has, treating lists specially because their default
 * may name no entry. reset goes through valueOf, so both agree on when there is none.
 */
#include "remote/components/devicedefault.h"

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"

bool DeviceDefault::isEmptyList(IParameter* parameter) {
  if (!parameter || parameter->getType() != ParamType::kList) return false;
  Variant min, max;
  parameter->getMin(min);
  parameter->getMax(max);
  return max.asInt64() < min.asInt64();
}

bool DeviceDefault::valueOf(IParameter* parameter, Variant& out) {
  if (!parameter) return false;
  Variant def;
  parameter->getDefault(def);
  if (parameter->getType() == ParamType::kList) {
    Variant min, max;
    parameter->getMin(min);
    parameter->getMax(max);
    // With entries 0 to 3, a default of -1 fails here. A list with min 0 and max -1 rejects every
    // default.
    if (def.asInt64() < min.asInt64() || def.asInt64() > max.asInt64()) return false;
  }
  out = def;
  return true;
}

bool DeviceDefault::reset(IParameter* parameter) {
  Variant value;
  if (!valueOf(parameter, value)) return false;
  parameter->setValue(value, true);
  return true;
}

void DeviceDefault::settleListDefault(IParameter* list, int32_t entry) {
  if (list) list->setDefault(Variant(static_cast<int64_t>(entry)));
}
