#pragma once
// Small framework objects for the container, attribute and node tests: they
// count their destructions, order by a key and print their name.

#include <string>

#include "core/attributes/attributes.h"
#include "core/object/object.h"
#include "core/storage/storage.h"
#include "core/text/string.h"

/// An object with a key (compare orders by it), a name (toString) and a
/// destruction counter shared by all probes.
class Probe : public Object {
  DECLARE_CLASS(Probe, Object)
 public:
  static int destroyed;

  Probe() = default;
  explicit Probe(int key, const char* name = "") : key(key), name(name) {}
  Probe(const Probe& other) = default;
  ~Probe() override { ++destroyed; }

  int32_t compare(const Object& other) const override {
    if (!other.canCast(&Probe::kClassInfo)) return Object::compare(other);
    int otherKey = static_cast<const Probe&>(other).key;
    return key > otherKey ? 1 : key < otherKey ? -1 : 0;
  }
  bool equals(const Object& other) const override {
    return other.canCast(&Probe::kClassInfo) && static_cast<const Probe&>(other).key == key;
  }
  bool toString(String& out, int32_t) const override {
    out = String(name.c_str());
    return true;
  }
  /// Persists key and name; fails to save when failSave is set.
  bool save(Storage& storage) const override {
    if (failSave) return false;
    storage.getAttributes().setInt("key", key);
    storage.getAttributes().setText("name", name.c_str());
    return true;
  }
  bool load(const Storage& storage) override {
    Attributes& list = storage.getAttributes();
    if (!list.contains("key")) return false;
    key = static_cast<int>(list.getInt64("key"));
    CString text;
    list.getCString("name", text);
    name = text.str();
    return true;
  }

  int key = 0;
  std::string name;
  bool failSave = false;
};

/// Variant holding object's IObject, not owning it.
inline Variant objectVariant(Object* object) {
  Variant v;
  v.setObject(object ? static_cast<IObject*>(object) : nullptr);
  return v;
}
