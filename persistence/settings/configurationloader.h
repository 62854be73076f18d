#pragma once
// A "Configuration" element of an XML document: its members are named
// section + "." + key, and loading it sets each of them in the process-wide
// configuration registry (a member without "." is skipped).

#include "core/attributes/persistentattributes.h"

namespace Configuration {

class Loader : public PersistentAttributes {
  DECLARE_CLASS(Loader, PersistentAttributes)
 public:
  Loader() = default;
  Loader(const Loader& other) = default;

  /// Loads as PersistentAttributes, then sets every member, split at its
  /// last ".", in the registry. False only when the attributes fail to load.
  [[nodiscard]] bool load(const Storage& storage) override;
};

}  // namespace Configuration
