/*
 * Keeps one shared ParamShape for each distinct set of fields. A lookup hashes the fields,
 * compares the candidates under that hash in full, and makes and registers a new shape only when
 * none matches. The table holds plain pointers without counting them, so the last release must
 * take the shape out before deleting it.
 */
#include "params/parameters/paramshape.h"

#include <bit>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "core/formatters/iformatter.h"
#include "params/curves/iparamcurve.h"

namespace {

/// The live shapes by the hash of their fields. Never destroyed:
/// parameters may die during exit, after function-local statics are gone.
using ShapeTable = std::unordered_multimap<size_t, ParamShape*>;
ShapeTable& liveShapes() {
  static auto* table = new ShapeTable;
  return *table;
}

size_t mix(size_t seed, size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

// Must agree with sameAs: fields that compare equal have to hash alike, or a live shape would be
// missed. Hence curve and formatter count by address and doubles by their bits.
size_t hashOf(const ParamShape::Fields& f) {
  size_t h = std::hash<std::string_view>{}(std::string_view(f.name.str()));
  h = mix(h, std::hash<const void*>{}(f.curve.get()));
  h = mix(h, std::hash<const void*>{}(f.formatter.get()));
  h = mix(h, std::bit_cast<uint64_t>(f.min));
  h = mix(h, std::bit_cast<uint64_t>(f.max));
  h = mix(h, std::bit_cast<uint64_t>(f.def));
  return mix(h, static_cast<size_t>(static_cast<uint32_t>(f.steps)));
}

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN match an identical NaN.
bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

}  // namespace

ParamShape::Fields::Fields() = default;
ParamShape::Fields::Fields(const Fields& other) = default;
ParamShape::Fields& ParamShape::Fields::operator=(const Fields& other) = default;
ParamShape::Fields::~Fields() = default;

bool ParamShape::Fields::sameAs(const Fields& other) const {
  return std::strcmp(name.str(), other.name.str()) == 0 && curve.get() == other.curve.get() &&
         formatter.get() == other.formatter.get() && sameBits(min, other.min) && sameBits(max, other.max) &&
         sameBits(def, other.def) && steps == other.steps;
}

ObjectReference<ParamShape> ParamShape::of(const Fields& fields) {
  ShapeTable& table = liveShapes();
  const size_t hash = hashOf(fields);
  auto [first, last] = table.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second->fields_.sameAs(fields)) return ObjectReference<ParamShape>(it->second);
  // A new shape starts with a count of one, which adopt takes over without retaining again.
  auto made = ObjectReference<ParamShape>::adopt(new (std::nothrow) ParamShape(fields, hash));
  if (!made) return made;
  try {
    table.emplace(hash, made.get());
  } catch (const std::bad_alloc&) {
    // Dropping made here releases its only reference; release finds no table entry and simply
    // deletes the shape.
    return {};  // a shape the table does not know could not be forgotten
  }
  return made;
}

const ParamShape::Fields& ParamShape::none() {
  static const Fields* fields = new Fields;
  return *fields;
}

int32_t ParamShape::release() {
  if (--count_ > 0) return count_;
  ShapeTable& table = liveShapes();
  auto [first, last] = table.equal_range(hash_);
  // Different shapes can share a hash, so the entry is picked by address.
  for (auto it = first; it != last; ++it)
    if (it->second == this) {
      table.erase(it);
      break;
    }
  delete this;
  return 0;
}

size_t ParamShape::countLive() { return liveShapes().size(); }
