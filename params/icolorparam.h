#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

/// A 32-bit colour (byte 0 red, 1 green, 2 blue, 3 alpha).
class IColorParam : public IUnknown {
 public:
  static constexpr UID iid{0x82B6BB43, 0xB4ED, 0x4D1C, 0xB1, 0xAB, 0x1B, 0x25, 0x25, 0x4C, 0xC3, 0x73};
  virtual void getColor(uint32_t& out) const = 0;
  /// Stores a different colour, signals "changed" and, with update, calls
  /// the controller.
  virtual void setColor(const uint32_t& color, bool update) = 0;

 protected:
  ~IColorParam() = default;
};
