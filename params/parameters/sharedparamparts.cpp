#include "params/parameters/sharedparamparts.h"

#include <bit>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <tuple>

#include "core/formatters/formatterfactory.h"
#include "core/formatters/iformatter.h"
#include "core/formatters/iformatterrange.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/curves/interpolatorcurve.h"
#include "params/curves/iparamcurve.h"
#include "params/curves/paramcurveregistry.h"

namespace {

/// A part's name and the range it was given, as bit patterns so that every
/// number (NaN too) orders.
using Key = std::tuple<std::string, uint32_t, uint32_t, uint32_t>;

/// One table per kind. Never destroyed: parameters may die during exit,
/// after function-local statics are gone.
template <class T>
std::map<Key, ObjectReference<T>>& table() {
  static auto* entries = new std::map<Key, ObjectReference<T>>;
  return *entries;
}

/// The part under key, made by make when there is none yet; kept when the
/// table has room and memory allows, handed out either way.
template <class T, class Make>
ObjectReference<T> shared(std::string_view name, float a, float b, float c, Make make) {
  auto& entries = table<T>();
  Key key;
  try {
    key = Key{std::string(name), std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b), std::bit_cast<uint32_t>(c)};
    if (auto it = entries.find(key); it != entries.end()) return it->second;
  } catch (const std::bad_alloc&) {
    return make();
  }
  ObjectReference<T> made = make();
  if (!made || entries.size() >= SharedParamParts::kMaxEntries) return made;
  try {
    entries.emplace(std::move(key), made);
  } catch (const std::bad_alloc&) {
    // Not shared, but still good for the asker.
  }
  return made;
}

}  // namespace

ObjectReference<IFormatter> SharedParamParts::formatter(std::string_view units, float min, float max) {
  return shared<IFormatter>(units, min, max, 0.f, [&] {
    ObjectReference<IFormatter> made = FormatterFactory::createFormatter(CString(std::string(units).c_str()));
    if (auto ranged = ObjectReference<IFormatterRange>::adopt(queryInterfaceOf<IFormatterRange>(made.get())))
      ranged->setRange(Variant(min), Variant(max));
    return made;
  });
}

ObjectReference<IParamCurve> SharedParamParts::curve(std::string_view name, float min, float max, float mid) {
  return shared<IParamCurve>(name, min, max, mid, [&] {
    ObjectReference<IParamCurve> made = ParamCurveRegistry::instance().createCurve(std::string(name).c_str());
    if (auto* interpolated = unknownCast<InterpolatorCurve>(made.get())) interpolated->setRange(min, max, mid);
    return made;
  });
}
