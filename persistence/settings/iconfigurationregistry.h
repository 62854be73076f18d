#pragma once
// The process-wide table of configuration values by section and key.

#include "platform/text/iunknown.h"

class Variant;

class IConfigurationRegistry : public IUnknown {
 public:
  static constexpr UID iid{0x109CF9C7, 0x202C, 0x4D43, 0xB1, 0x27, 0xE9, 0xB9, 0x96, 0x05, 0x37, 0x45};

  /// Stores a copy of value (objects cloned) under section and key (8-bit
  /// texts; null counts as empty) and announces "changed" (section, key).
  virtual void setValue(const char* section, const char* key, const Variant& value) = 0;
  /// out becomes the value stored under section and key; false (out empty)
  /// when there is none. The section is made when missing.
  virtual bool getValue(Variant& out, const char* section, const char* key) = 0;

 protected:
  ~IConfigurationRegistry() = default;
};
